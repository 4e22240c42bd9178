#pragma once

#include <QObject>

#include <span>

class QCheckBox;
class QComboBox;

namespace k6 {

struct CheckField;
struct ComboField;

// What the pages add to the binder: fields with codec Own, and what follows a load or a
// store of a field (enabling another control, a coupled field). Each is a small named
// function of the pages, so the tables stay tables.
class OptionHooks {
public:
    virtual ~OptionHooks() = default;
    virtual void loadOwnCombo(int /*index*/) {}
    virtual void storeOwnCombo(int /*index*/) {}
    virtual void loadOwnCheck(int /*index*/) {}
    virtual void storeOwnCheck(int /*index*/) {}
    virtual void comboLoaded(int /*index*/) {}
    virtual void comboStored(int /*index*/) {}
    virtual void checkStored(int /*index*/) {}
};

// Walks the option tables (OptionTables.h) over the control arrays cboPc and chkPc.
//
// Adding a setting: put its row into ComboFields() or CheckFields() at its place in the load
// order, with a list builder for a combo (nullptr for the 256 design entries), and give the
// control its place on a page (the placement table of SettingsPages.cpp). Nothing else is
// needed for the codecs Index, CodeMap, BitPair, Bit and Volume. A field with rules of its own
// takes the codec Own and a case in the pages' loadOwn.../storeOwn...; enabling and coupling
// go into comboLoaded/comboStored/checkStored.
//
// Every store returns at once while OptLoading is -1; stores run only from user actions
// (activated, clicked) or from an explicit storeCombo/storeCheck call. The store connections
// end with the binder, so a control that outlives it stores nothing.
class OptionBinder : public QObject {
public:
    OptionBinder(std::span<QComboBox* const> cboPc, std::span<QCheckBox* const> chkPc, OptionHooks& hooks);

    // The lists the window's design holds (256 entries "0".."255"); once, at construction.
    void fillDesignLists();
    // SetOptList's part: every table combo with a list builder, emptied and filled.
    void buildLists();
    // InitOpt's parts: every table combo, then every table check box, in table order; a
    // byte out of range is replaced in the image first where its row says so.
    void loadCombos();
    void loadChecks();
    // One table combo's load, for the clamps that already run when the lists are built.
    void loadCombo(int index);
    // Stores on user actions.
    void connectStores();

    // The Click events.
    void storeCombo(int index);
    void storeCheck(int index);

private:
    void loadCombo(const ComboField& f);
    void loadCheck(const CheckField& f);
    QComboBox* combo(int index) const;
    QCheckBox* check(int index) const;

    std::span<QComboBox* const> cboPc_;
    std::span<QCheckBox* const> chkPc_;
    OptionHooks& hooks_;
};

}  // namespace k6
