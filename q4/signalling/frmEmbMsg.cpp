/*
 * Edits one fixed-length text stored in the radio image. The constructor reads the record's bytes
 * and puts them into a line box as text, and CmdOk_Click turns the box's text back into bytes and
 * writes them to the same address. Cancel goes straight to reject, so the image is left as it was.
 */
#include "q4/signalling/frmEmbMsg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "q4/channels/KeyFilter.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/signalling/EmbeddedMessage.h"
#include "q4/signalling/OptionBinder.h"

namespace q4 {

frmEmbMsg::frmEmbMsg(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon());
    setWindowTitle(Text(1316));
    txtMsg = new QLineEdit(this);
    // Typed and pasted text alike keep only characters with a single-byte code; the stored
    // message loads whole.
    KeyFilter::Install(txtMsg, EmbeddedMessageKeys(), false, kEmbeddedMessageLength);
    txtMsg->setContextMenuPolicy(Qt::NoContextMenu);
    // W is about the widest letter, so a message of full length fits without scrolling. The window
    // is later fixed at its size hint, which depends on this width.
    txtMsg->setMinimumWidth(txtMsg->fontMetrics().horizontalAdvance(QLatin1Char('W')) *
                            kEmbeddedMessageLength);
    CmdOk = new QPushButton(Text(1102), this);
    CmdCancel = new QPushButton(Text(1103), this);
    // QDialog presses an auto-default button when Enter is typed in a text box; with both turned
    // off, Enter in the message neither saves nor closes.
    CmdOk->setAutoDefault(false);
    CmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOk);
    buttons->addWidget(CmdCancel);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(txtMsg);
    whole->addLayout(buttons);
    setFixedSize(sizeHint());

    std::array<uint8_t, kEmbeddedMessageLength> bytes{};
    RadioView().read(kEmbeddedMessageAddress, bytes);
    // Every stored character shows, control codes included, so OK without an edit keeps the record.
    SetBoxText(txtMsg, EmbeddedMessageText(bytes));
    txtMsg->selectAll();

    connect(CmdOk, &QPushButton::clicked, this, &frmEmbMsg::CmdOk_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmEmbMsg::CmdOk_Click() {
    RadioView().write(kEmbeddedMessageAddress, EmbeddedMessageBytes(txtMsg->text()));
    accept();
}

}  // namespace q4
