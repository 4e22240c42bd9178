/*
 * Moves option values between the flash image and the combo and check boxes, driven by the rows of
 * the option tables. A load reads a field's byte, decodes it, writes a replacement if the decoder
 * asks for one and sets the control; a store encodes the control's state over the current byte.
 * Rows with codec Own go to the hooks instead. The lists have to be filled before the loads,
 * because an entry beyond a combo's count is not selected.
 */
#include "k6/settings/OptionBinder.h"

#include <QCheckBox>
#include <QComboBox>

#include "k6/link/Images.h"
#include "k6/settings/OptionTables.h"
#include "k6/settings/SettingsState.h"

namespace k6 {

// The binder owns neither the control arrays nor the hooks; they have to stay alive as long as it
// is used.
OptionBinder::OptionBinder(std::span<QComboBox* const> cboPc, std::span<QCheckBox* const> chkPc,
                           OptionHooks& hooks)
    : cboPc_(cboPc), chkPc_(chkPc), hooks_(hooks) {}

// Gives null both for an index outside the array and for an empty slot, so callers test only the
// pointer.
QComboBox* OptionBinder::combo(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < cboPc_.size()
               ? cboPc_[static_cast<std::size_t>(index)]
               : nullptr;
}
QCheckBox* OptionBinder::check(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < chkPc_.size()
               ? chkPc_[static_cast<std::size_t>(index)]
               : nullptr;
}

void OptionBinder::fillDesignLists() {
    const QStringList numbers = NumberEntries256();
    for (const ComboField& f : ComboFields())
        if (!f.entries && f.codec != ComboCodec::Own)
            if (QComboBox* c = combo(f.index)) {
                c->clear();
                c->addItems(numbers);
            }
}

void OptionBinder::buildLists() {
    for (const ComboField& f : ComboFields())
        if (f.entries)
            if (QComboBox* c = combo(f.index)) {
                c->clear();
                c->addItems(f.entries());
            }
}

void OptionBinder::loadCombos() {
    for (const ComboField& f : ComboFields()) {
        loadCombo(f);
        // Called even when the load found no control or no byte, but not after a single
        // loadCombo(index).
        hooks_.comboLoaded(f.index);
    }
}

void OptionBinder::loadChecks() {
    for (const CheckField& f : CheckFields()) loadCheck(f);
}

void OptionBinder::loadCombo(int index) {
    if (const ComboField* f = FindComboField(index)) loadCombo(*f);
}

void OptionBinder::loadCombo(const ComboField& f) {
    if (f.codec == ComboCodec::Own) {
        hooks_.loadOwnCombo(f.index);
        return;
    }
    QComboBox* c = combo(f.index);
    const ImageView flash = FlashView();
    const auto byte = flash.tryU8(f.addr);
    if (!c || !byte) return;
    const ComboLoad load = DecodeCombo(f, *byte);
    if (load.write) flash.setU8(f.addr, *load.write);
    // An entry of -1 or past the end of the list leaves the selection as it was.
    if (load.entry >= 0 && load.entry < c->count()) c->setCurrentIndex(load.entry);
}

void OptionBinder::loadCheck(const CheckField& f) {
    if (f.codec == CheckCodec::Own) {
        hooks_.loadOwnCheck(f.index);
        return;
    }
    QCheckBox* c = check(f.index);
    const ImageView flash = FlashView();
    const auto byte = flash.tryU8(f.addr);
    if (!c || !byte) return;
    const CheckLoad load = DecodeCheck(f, *byte);
    if (load.write) flash.setU8(f.addr, *load.write);
    c->setChecked(load.checked);
}

// Call this once, since a second call would store each user action twice. Loads do not trigger
// these stores: setCurrentIndex and setChecked emit neither activated nor clicked.
void OptionBinder::connectStores() {
    for (const ComboField& f : ComboFields())
        if (QComboBox* c = combo(f.index))
            connect(c, &QComboBox::activated, this, [this, i = f.index](int) { storeCombo(i); });
    for (const CheckField& f : CheckFields())
        if (QCheckBox* c = check(f.index))
            connect(c, &QCheckBox::clicked, this, [this, i = f.index](bool) { storeCheck(i); });
}

void OptionBinder::storeCombo(int index) {
    if (SettingsData().loading()) return;
    const ComboField* f = FindComboField(index);
    QComboBox* c = combo(index);
    if (!f || !c) return;
    if (f->codec == ComboCodec::Own) {
        hooks_.storeOwnCombo(index);
    } else {
        const ImageView flash = FlashView();
        const auto current = flash.tryU8(f->addr);
        if (!current) return;
        // The current byte goes in because bit fields share it with other settings, whose bits
        // must survive.
        const auto byte = EncodeCombo(*f, c->currentIndex(), *current);
        if (!byte) return;
        flash.setU8(f->addr, *byte);
    }
    // The hook runs before ShowSettingsBytes, so bytes it changes are already in the image by
    // then. A store that gave up earlier reaches neither.
    hooks_.comboStored(index);
    ShowSettingsBytes();
}

void OptionBinder::storeCheck(int index) {
    if (SettingsData().loading()) return;
    const CheckField* f = FindCheckField(index);
    QCheckBox* c = check(index);
    if (!f || !c) return;
    if (f->codec == CheckCodec::Own) {
        hooks_.storeOwnCheck(index);
    } else {
        const ImageView flash = FlashView();
        const auto current = flash.tryU8(f->addr);
        if (!current) return;
        flash.setU8(f->addr, EncodeCheck(*f, c->isChecked(), *current));
    }
    hooks_.checkStored(index);
    ShowSettingsBytes();
}

}  // namespace k6
