#include "k6/settings/SettingsNormalise.h"

#include "k6/link/Images.h"
#include "k6/settings/ListGridRules.h"
#include "k6/settings/OptionTables.h"
#include "k6/settings/SideKeys.h"

namespace k6 {

void NormaliseSettingsImage() {
    const ImageView flash = FlashView();
    const auto writeBack = [&flash](uint16_t addr, const std::optional<uint8_t>& byte) {
        if (byte) flash.setU8(addr, *byte);
    };
    for (const ComboField& f : ComboFields()) {
        if (f.codec == ComboCodec::Own) continue;  // the own combos load without writing
        if (const auto byte = flash.tryU8(f.addr)) writeBack(f.addr, DecodeCombo(f, *byte).write);
    }
    for (const CheckField& f : CheckFields()) {
        if (f.codec == CheckCodec::Own) {
            // "Support All CTCSS/DCS" is the one own box; its load sets the companion byte.
            if (f.addr == kCtcssAllAddr)
                flash.setU8(kCtcssAllCompanionAddr,
                            CtcssAllCompanion(CtcssAllChecked(flash.u8(kCtcssAllAddr))));
            continue;
        }
        if (const auto byte = flash.tryU8(f.addr)) writeBack(f.addr, DecodeCheck(f, *byte).write);
    }
    for (const SideKeyList& list : SideKeyLists())
        writeBack(list.addr, DecodeSideKey(list, flash.u8(list.addr)).write);
    // The phone book, radio channels and text boxes load without writing.
    for (int r = 1; r <= kTwoToneCount; ++r) LoadTwoToneEntry(flash, r);
}

}  // namespace k6
