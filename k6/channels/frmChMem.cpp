#include "k6/channels/frmChMem.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "k6/channels/BandLimits.h"
#include "k6/channels/ChGrid.h"
#include "k6/channels/ChInfoDef.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/channels/ToneLists.h"
#include "k6/shell/ShellState.h"
#include "k6/shell/SoftFaceText.h"

namespace k6 {
namespace {

constexpr int kTabTextFirst = 410;  // tab captions 410..414
constexpr int kAllChannelGroups = -1;
const QColor kVhfBoxColor{0, 0, 255};
const QColor kUhfBoxColor{192, 64, 0};
constexpr int kBandBoxMaxLength = 9;

}  // namespace

frmChMem::frmChMem(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmChMem"));
    sstabSetMode = new QTabWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sstabSetMode);
    for (int i = 0; i < kPageCount; ++i) {
        auto* page = new QWidget;
        fraSysSet[static_cast<std::size_t>(i)] = new QWidget(page);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(fraSysSet[static_cast<std::size_t>(i)]);
        sstabSetMode->addTab(page, SoftFaceText(kTabTextFirst + i));
    }

    QWidget* channelPage = fraSysSet[0];
    auto* channelLayout = new QVBoxLayout(channelPage);
    auto* bands = new QHBoxLayout;
    for (int i = 0; i < kBandBoxes; ++i) {
        auto* box = new QLineEdit(channelPage);
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(kBandBoxMaxLength);
        box->setReadOnly(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Text, i < 2 ? kVhfBoxColor : kUhfBoxColor);
        box->setPalette(p);
        txtFreBand[static_cast<std::size_t>(i)] = box;
        bands->addWidget(box);
    }
    bands->addStretch();
    channelLayout->addLayout(bands);
    vsfgGridCh = new ChGrid(channelPage);
    channelLayout->addWidget(vsfgGridCh);
    SetChannelGrid(vsfgGridCh);

    SetBandBoxesListener([this](const BandBoxTexts& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i) txtFreBand[i]->setText(texts[i]);
    });
}

frmChMem::~frmChMem() {
    SetBandBoxesListener(nullptr);
    if (ChannelGrid() == vsfgGridCh) SetChannelGrid(nullptr);
}

void frmChMem::InitChMem() {
    ChInfoInitFace(this);
    GenCtdcsList();
    ReadChInfo();
    SetChGrid();
    InitChTable(kAllChannelGroups, kAllChannelGroups);
    ChGridBackColor = vsfgGridCh->palette().color(QPalette::Base);
    ChGridSelColor = vsfgGridCh->palette().color(QPalette::Highlight);
}

void frmChMem::cboGridChCtdcs_LostFocus() {
    ChInfoToIicDat();
}

void frmChMem::ShowLocked(bool locked) {
    QPalette p = vsfgGridCh->palette();
    p.setColor(QPalette::Highlight, locked ? ChGridBackColor : ChGridSelColor);
    vsfgGridCh->setPalette(p);
    for (QWidget* frame : fraSysSet) frame->setEnabled(!locked);
}

void frmChMem::closeEvent(QCloseEvent* event) {
    if (Shell().AppClosing != 1) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace k6
