/*
 * Tests the text fields of the settings on two levels. The codec tests work on a local image:
 * typed text is filtered to what the field can hold, encoded at the field's address and decoded
 * again. The window tests load the global flash image into the real settings pages, type into the
 * boxes and compare the image before and after, so a byte changed outside the expected field fails
 * as well. Both levels need the character tables built first, and the window tests also share
 * SettingsData, which holds the staged read/write code and the flag that keeps stores back during
 * a load.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "k6/channels/ChInfoDef.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/channels/NameCodec.h"
#include "k6/channels/frmChMem.h"
#include "k6/charset/CharCodeTable.h"
#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/settings/SettingsPages.h"
#include "k6/settings/SettingsState.h"
#include "k6/settings/TextBoxes.h"
#include "k6/settings/TextFields.h"
#include "k6/shell/DefaultFiles.h"
#include "k6/shell/ShellState.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ImageDiff.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/TestRandom.h"
#include "k6/tests/channel_window_fixture.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

using test::Diff;
using test::diff;
using test::show;

using Bytes = std::vector<int>;

// A row the table lacks ends the one case with a failure, not the whole run with a crash.
const TextField& field(TextBoxKind kind, int index) {
    const TextField* f = FindTextField(kind, index);
    if (!f)
        throw std::invalid_argument("no text field " + std::to_string(static_cast<int>(kind)) + "/" +
                                    std::to_string(index));
    return *f;
}
const TextField& pc(int index) {
    return field(TextBoxKind::Pc, index);
}

// Widens the bytes to int, the element type of the expected lists, and covers addr up to but not
// including addr + n.
Bytes bytesAt(const FlashBytes& image, int addr, int n) {
    return Bytes(image.begin() + addr, image.begin() + addr + n);
}
// The last argument is the final length, not the number of bytes added; a head longer than that
// would be cut.
Bytes repeat(Bytes head, int value, int total) {
    head.resize(static_cast<std::size_t>(total), value);
    return head;
}
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The address ranges the text fields own, [first, last].
// 0xE146 and 0xE149 among them are the stun group code and stun type, option bytes whose
// load has rules of its own.
const std::pair<int, int> kTextRanges[] = {{0xE000, 0xE145}, {0xE147, 0xE148}, {0xE14A, 0xE14F},
                                           {0xE610, 0xE64F}, {0xE6D0, 0xE6E6}, {0xE717, 0xE71D},
                                           {0xE780, 0xE78D}};

class TextCodecs : public ::testing::Test {
protected:
    void SetUp() override {
        // Filtering and encoding rely on these tables, so they are built before any field is used,
        // in the same order as for the window.
        BuildCharCodeTable();
        GetValidCharTbl();
        // 0x77 marks an untouched byte. It differs from the fills the codecs write (0, 0x3E and
        // 0xFF), so padding that was not written shows up as clearly as a write beyond the field.
        image.fill(0x77);
    }
    // What a user's edit leaves: the box's text, then the field's bytes.
    QString edit(const TextField& f, const QString& typed) {
        // What gets stored is the filtered text, not the typed one, so the box and the image
        // agree.
        const QString shown = StorableText(f, typed);
        StoreTextField(f, shown, ImageView(image));
        return shown;
    }
    // A positive extra reaches past the field's end, to see whether its neighbours changed.
    Bytes fieldBytes(const TextField& f, int extra = 0) const {
        return bytesAt(image, f.addr, f.bytes + extra);
    }

    FlashBytes image{};
};

TEST_F(TextCodecs, EditsStoreTheFieldsStoredForm) {
    struct Case {
        const char* name;
        const TextField& f;
        QString typed;
        QString shown;
        Bytes stored;  // from the field's start; the rest of the field as said by `fill`
        // Depends on the codec: 0 for messages, 0xFF for key-pad fields and digit codes, and 0x3E
        // for power-on messages, where that is the code of a space. An empty power-on message is
        // filled with 0xFF instead.
        int fill;
    };
    // Message characters take two bytes, low byte first. Ideographs count up from code 1000:
    // U+4E00 is 1000, stored as E8 03, and U+9FA5 is 1000 + 20901 = 21901, stored as 8D 55. The
    // key-pad filter raises letters to upper case, turns E into * and F into #, and drops what is
    // left over, so "1a*e#fX" becomes "1A**##".
    const Case cases[] = {
        {"message letters", pc(2), "AB", "AB", {0x41, 0, 0x42, 0}, 0},
        {"message ideograph", pc(3), QString(QChar(0x4E00)), QString(QChar(0x4E00)), {0xE8, 0x03}, 0},
        {"last ideograph", pc(2), QString(QChar(0x9FA5)), QString(QChar(0x9FA5)), {0x8D, 0x55}, 0},
        {"double quote vanishes", pc(2), "A\"B", "AB", {0x41, 0, 0x42, 0}, 0},
        {"accented letter vanishes", pc(2), QStringLiteral("A\u00E9B"), "AB", {0x41, 0, 0x42, 0}, 0},
        {"beyond the table vanishes", pc(2), QStringLiteral("A\u9FA6B"), "AB", {0x41, 0, 0x42, 0}, 0},
        {"a space is code 0", pc(2), " A B ", " A B ", {0, 0, 0x41, 0, 0, 0, 0x42, 0}, 0},
        {"exclamation mark", pc(2), "!#~", "!#~", {33, 0, 35, 0, 126, 0}, 0},
        {"message cut at 16",
         pc(2),
         "0123456789ABCDEFG",
         "0123456789ABCDEF",
         {0x30, 0, 0x31, 0, 0x32, 0, 0x33, 0, 0x34, 0, 0x35, 0, 0x36, 0, 0x37, 0,
          0x38, 0, 0x39, 0, 0x41, 0, 0x42, 0, 0x43, 0, 0x44, 0, 0x45, 0, 0x46, 0},
         0},
        {"key-pad filter", pc(4), "1a*e#fX", "1A**##", {0x31, 0x41, 0x2A, 0x2A, 0x23, 0x23}, 0xFF},
        {"key-pad letters and space", pc(5), "bcd 9", "BCD 9", {0x42, 0x43, 0x44, 0x20, 0x39}, 0xFF},
        {"key-pad ten",
         pc(7),
         "0123456789",
         "0123456789",
         {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39},
         0xFF},
        {"key-pad empty", pc(6), "", "", {}, 0xFF},
        {"autodial", field(TextBoxKind::AutoMem, 15), "*#", "*#", {0x2A, 0x23}, 0xFF},
        {"power-on message", pc(8), "AB", "AB", {0x0A, 0x0B}, 0x3E},
        {"power-on message drops a backslash", pc(9), "A\\B", "AB", {0x0A, 0x0B}, 0x3E},
        {"power-on message symbols",
         pc(8),
         QStringLiteral("a _\u2192\u2190"),
         QStringLiteral("a _\u2192\u2190"),
         {36, 62, 85, 89, 90},
         0x3E},
        {"power-on message empty", pc(8), "", "", {}, 0xFF},
        {"power-on code", pc(10), "12a3", "123", {1, 2, 3}, 0xFF},
        {"full-reset code", pc(11), "9 0", "90", {9, 0}, 0xFF},
        {"read/write code", field(TextBoxKind::RdWrCode, 0), "AB", "AB", {0x41, 0, 0x42, 0}, 0},
    };
    for (const Case& c : cases) {
        // Refilled for each case, so that bytes left by the previous one cannot pass for a result.
        image.fill(0x77);
        EXPECT_EQ(edit(c.f, c.typed), c.shown) << c.name;
        // The expected list is padded to the field's full length, so a store that stops after the
        // text fails here.
        EXPECT_EQ(fieldBytes(c.f), repeat(c.stored, c.fill, c.f.bytes)) << c.name;
        // Nothing around the field changes.
        EXPECT_EQ(image[c.f.addr - 1u], 0x77) << c.name;
        EXPECT_EQ(image[c.f.addr + static_cast<std::size_t>(c.f.bytes)], 0x77) << c.name;
    }
}

TEST_F(TextCodecs, BlankReadWriteCodes) {
    const TextField& code = field(TextBoxKind::RdWrCode, 0);
    // A code of nothing but spaces counts as blank in the image, yet the box keeps showing the
    // spaces. A lone quote is filtered out, which leaves an empty text.
    const std::pair<QString, QString> blanks[] = {{"", ""}, {"   ", "   "}, {"\"", ""}};
    for (const auto& [typed, shown] : blanks) {
        image.fill(0x77);
        EXPECT_EQ(edit(code, typed), shown);
        // A blank code writes 14 bytes of 0xFF, two more than the 12 the field has for its six
        // characters; the fifteenth byte stays as it was.
        EXPECT_EQ(fieldBytes(code, 3), repeat({}, 0xFF, 14) + Bytes(1, 0x77)) << typed.toStdString();
    }
    image.fill(0x77);
    edit(code, "AB");
    // A code with characters stays inside its 12 bytes, so the two bytes that a blank code
    // overwrites keep their value here.
    EXPECT_EQ(fieldBytes(code, 2), repeat({0x41, 0, 0x42, 0}, 0, 12) + Bytes(2, 0x77));

    // The new code is staged in program memory, all 16 bytes of it.
    SettingsData().NewRdWrCode.fill(0x55);
    const TextField& staged = field(TextBoxKind::NewRdWrCode, 0);
    // The view is chosen by the field's target, so the same store function writes to program
    // memory instead of the image. A code with characters leaves the last four of the 16 bytes
    // alone; a blank one sets them all to 0xFF.
    StoreTextField(staged, "AB", TextTargetView(staged.target));
    EXPECT_EQ(Bytes(SettingsData().NewRdWrCode.begin(), SettingsData().NewRdWrCode.end()),
              repeat({0x41, 0, 0x42, 0}, 0, 12) + Bytes(4, 0x55));
    StoreTextField(staged, "", TextTargetView(staged.target));
    EXPECT_EQ(Bytes(SettingsData().NewRdWrCode.begin(), SettingsData().NewRdWrCode.end()),
              repeat({}, 0xFF, 16));
    // SettingsData is shared by the whole test program, so the staged code must not be left for
    // later tests.
    SettingsData().reset();
}

TEST_F(TextCodecs, LoadsShowTheStoredText) {
    struct Case {
        const char* name;
        const TextField& f;
        Bytes bytes;  // from the field's start, the rest of the field 0xFF
        QString shown;
    };
    // Codes without a character vanish and the text closes up: 0x80, 999 (E7 03) and 21902 (8E 55)
    // lie just outside the assigned ranges. Control codes and the quote show as spaces instead,
    // leading spaces stay and trailing ones go. The two digit codes differ on a gap: from 1, 0xFF,
    // 2 the power-on code reads "12", while the full-reset code stops at "1".
    const Case cases[] = {
        {"message", pc(2), {0x41, 0, 0x42, 0, 0, 0}, "AB"},
        {"erased message", pc(3), {}, ""},
        {"unassigned and high codes vanish",
         pc(2),
         {0x41, 0, 0x80, 0, 0xE7, 0x03, 0x8E, 0x55, 0x42, 0},
         "AB"},
        {"control codes show as spaces",
         pc(2),
         {0x41, 0, 0x01, 0, 0x20, 0, 0x22, 0, 0x7F, 0, 0x42, 0},
         "A    B"},
        {"trailing spaces dropped", pc(2), {0, 0, 0x41, 0, 0, 0, 0, 0}, " A"},
        {"ideograph", pc(3), {0xE8, 0x03, 0x8D, 0x55}, QStringLiteral("\u4E00\u9FA5")},
        {"key-pad gap closes", pc(4), {0x31, 0xFF, 0x32}, "12"},
        {"key-pad E and F show", pc(5), {0x45, 0x46, 0x20, 0x41}, "EF A"},
        {"key-pad others skipped", pc(4), {0x00, 0x47, 0x61, 0x39}, "9"},
        {"ten-byte field shows its own ten", pc(6), {}, ""},
        {"power-on message", pc(8), {0x0A, 0x0B, 0x3E, 0x3E}, "AB"},
        {"power-on message gap is a space", pc(9), {0x0A, 0x5B, 0x0B, 0x53}, "A B"},
        {"power-on code skips", pc(10), {0x01, 0xFF, 0x02}, "12"},
        {"full-reset code stops", pc(11), {0x01, 0xFF, 0x02}, "1"},
        {"read/write code", field(TextBoxKind::RdWrCode, 0), {0x31, 0, 0x32, 0}, "12"},
    };
    for (const Case& c : cases) {
        image.fill(0xFF);
        std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + c.f.addr);
        // The bytes after a ten-byte field are someone else's and never shown.
        if (c.f.bytes == 10) std::fill_n(image.begin() + c.f.addr + 10, 6, 0x31);
        // Puts fives into the 16 bytes just before field 6, which belong to field 5, so a load
        // that starts at the wrong address would show them.
        if (c.f.index == 6) std::fill_n(image.begin() + 0xE110, 16, 0x35);
        EXPECT_EQ(LoadTextField(c.f, ImageView(image)), c.shown) << c.name;
    }
    // "E" shows, and the next edit of the box turns it into "*".
    EXPECT_EQ(StorableText(pc(4), "E1"), "*1");
}

// Whatever bytes a field holds, the load shows a text the box can hold, and storing that text
// and loading again shows it unchanged.
TEST_F(TextCodecs, AnyBytesDecode) {
    QRandomGenerator* rng = &test::Random();
    for (int round = 0; round < 300; ++round) {
        // The filled span covers all the flash ranges the text fields use, the last of which ends
        // at 0xE78D.
        for (int a = 0xE000; a < 0xE800; ++a)
            image[static_cast<std::size_t>(a)] = static_cast<uint8_t>(rng->bounded(256));
        // Codes near the table's edges and the unassigned block turn up more often than by chance.
        const uint16_t edges[] = {0, 32, 34, 127, 128, 999, 1000, 21901, 21902, 0xFFFF};
        for (int i = 0; i < 8; ++i) {
            const uint16_t code = edges[rng->bounded(static_cast<int>(std::size(edges)))];
            // Picks one of 32 two-byte slots, which together are the two messages at 0xE610 and
            // 0xE630.
            const int at = 0xE610 + 2 * static_cast<int>(rng->bounded(32));
            image[static_cast<std::size_t>(at)] = static_cast<uint8_t>(code & 0xFF);
            image[static_cast<std::size_t>(at + 1)] = static_cast<uint8_t>(code >> 8);
        }
        for (const TextField& f : TextFieldTable()) {
            // The staged code lives in program memory, so this image has nothing to load for it.
            if (f.target != TextTarget::Flash) continue;
            const QString shown = LoadTextField(f, ImageView(image));
            ASSERT_LE(shown.size(), TextCapacity(f)) << f.addr;
            if (f.codec == TextCodec::Keypad) continue;  // E and F show, an edit turns them into * and #
            ASSERT_EQ(StorableText(f, shown), shown) << f.addr;
            // The store goes to a copy, so the fields still to come in this round are loaded from
            // the random bytes and not from a tidied image.
            FlashBytes copy = image;
            StoreTextField(f, shown, ImageView(copy));
            ASSERT_EQ(LoadTextField(f, ImageView(copy)), shown) << f.addr;
        }
    }
}

// The channel window with its settings pages over a new radio's data, the character tables
// built and the new read/write code blank, as start-up leaves them; not loaded yet.
class TextWindow : public test::SettingsWindowFixture {
protected:
    void beforeWindow() override {
        SettingsData().NewRdWrCode.fill(0xFF);
        BuildCharCodeTable();
        GetValidCharTbl();
    }
    void dataLoaded() override { FillNewRadioData(FlashImage()); }

public:
    TextBoxes& texts() const { return pages->textBoxes(); }
    QLineEdit* txt(int i) const { return pages->txtPc[static_cast<std::size_t>(i)]; }
    QLineEdit* autoMem(int n) const { return texts().txtAutoMem[static_cast<std::size_t>(n)]; }
    // The combo that is enabled or disabled by the length of the stun code in txtPc 7.
    QComboBox* stunType() const { return pages->cboPc[53]; }
    // The ranges include their last address, hence the + 1. The two option bytes in the gaps,
    // 0xE146 and 0xE149, keep their values.
    static void fillTextRanges(uint8_t v) {
        for (const auto& [first, last] : kTextRanges)
            std::fill(FlashImage().begin() + first, FlashImage().begin() + last + 1, v);
    }
    // The user brings the box's page up and types at the end of its text.
    void type(QLineEdit* box, const QString& keys) {
        // A box on a page that is not current is hidden and cannot take the focus yet, so its page
        // is raised first. A box that lies on none of these pages leaves the current tab as it is.
        for (int tab = 1; tab < frmChMem::kPageCount; ++tab)
            if (w->pageFrame(tab)->isAncestorOf(box)) w->sstabSetMode->setCurrentIndex(tab);
        box->setFocus();
        // Puts the caret at the end with nothing selected; a selection would be replaced by the
        // first key.
        box->end(false);
        QTest::keyClicks(box, keys);
    }
};

TEST_F(TextWindow, TypingWritesOnlyItsField) {
    struct Case {
        const char* name;
        // A getter rather than a pointer, so that the box is looked up once the case has loaded
        // its image.
        std::function<QLineEdit*(TextWindow&)> box;
        QString keys;
        QString shown;
        std::vector<std::pair<int, Bytes>> fields;  // every byte a store may touch, as it ends
    };
    const auto pcBox = [](int i) { return [i](TextWindow& t) { return t.txt(i); }; };
    const Bytes noKeys(16, 0xFF);
    // The two power-on messages list both fields, because typing in one stores the other as well;
    // the empty one is written as seven 0xFF bytes. In the ID code case eleven keys are sent to a
    // ten-character box, and the last one is dropped.
    const Case cases[] = {
        {"message 1", pcBox(2), "AB", "AB", {{0xE610, repeat({0x41, 0, 0x42, 0}, 0, 32)}}},
        {"message 2", pcBox(3), "A\"B", "AB", {{0xE630, repeat({0x41, 0, 0x42, 0}, 0, 32)}}},
        {"PTT ID begin",
         pcBox(4),
         "1a*e#fX",
         "1A**##",
         {{0xE100, repeat({0x31, 0x41, 0x2A, 0x2A, 0x23, 0x23}, 0xFF, 16)}}},
        {"PTT ID end", pcBox(5), "d9", "D9", {{0xE110, repeat({0x44, 0x39}, 0xFF, 16)}}},
        {"ID code",
         pcBox(6),
         "12345678901",
         "1234567890",
         {{0xE120, {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30}}}},
        {"stun code", pcBox(7), "1 2", "1 2", {{0xE130, repeat({0x31, 0x20, 0x32}, 0xFF, 10)}}},
        {"power-on message A",
         pcBox(8),
         "A\\B",
         "AB",
         {{0xE6D0, repeat({0x0A, 0x0B}, 0x3E, 7)}, {0xE6D7, Bytes(7, 0xFF)}}},
        {"power-on message B",
         pcBox(9),
         "x",
         "x",
         {{0xE6D0, Bytes(7, 0xFF)}, {0xE6D7, repeat({59}, 0x3E, 7)}}},
        {"power-on code", pcBox(10), "12a3", "123", {{0xE6E0, repeat({1, 2, 3}, 0xFF, 7)}}},
        {"full-reset code", pcBox(11), "4-5", "45", {{0xE717, repeat({4, 5}, 0xFF, 7)}}},
        {"autodial 1",
         [](TextWindow& t) { return t.autoMem(0); },
         "#1",
         "#1",
         {{0xE000, repeat({0x23, 0x31}, 0xFF, 16)}}},
        {"autodial 16",
         [](TextWindow& t) { return t.autoMem(15); },
         "5",
         "5",
         {{0xE0F0, repeat({0x35}, 0xFF, 16)}}},
        {"read/write code",
         [](TextWindow& t) { return t.texts().txtRdWrCode; },
         "AB",
         "AB",
         {{0xE780, repeat({0x41, 0, 0x42, 0}, 0, 12)}}},
    };
    for (const Case& c : cases) {
        // The flash image is global, so what the previous case wrote has to be replaced before the
        // next baseline is taken.
        FillNewRadioData(FlashImage());
        // As a message code, two such bytes are 0x7777 or 30583, beyond the last assigned code
        // 21901, and 0x77 is no key-pad character either.
        fillTextRanges(0x77);  // every box loads empty
        const FlashBytes before = load();
        QLineEdit* box = c.box(*this);
        ASSERT_TRUE(box->text().isEmpty()) << c.name;
        type(box, c.keys);
        EXPECT_EQ(box->text(), c.shown) << c.name;
        // Built as the exact set of changes: a missing byte, a wrong one or an extra one elsewhere
        // in the image makes the two listings differ.
        Diff expected;
        for (const auto& [addr, bytes] : c.fields)
            for (std::size_t i = 0; i < bytes.size(); ++i)
                if (bytes[i] != 0x77) expected[addr + static_cast<int>(i)] = bytes[i];
        EXPECT_EQ(show(diff(before, FlashImage())), show(expected)) << c.name;
    }
}

TEST_F(TextWindow, MessagesKeepTheSpacesBeingTyped) {
    load();
    // The text is stored while it is being typed. If the box were refreshed with trailing spaces
    // dropped, the space after HELLO would be gone before the W arrived.
    type(txt(2), "HELLO WORLD");
    EXPECT_EQ(txt(2)->text(), "HELLO WORLD");
    EXPECT_EQ(LoadTextField(pc(2), FlashView()), "HELLO WORLD");
    type(txt(3), "A ");
    EXPECT_EQ(txt(3)->text(), "A ");
    // A trailing space is stored as code 0, the same as the padding, so the image cannot tell them
    // apart and the load below shows just "A".
    EXPECT_EQ(bytesAt(FlashImage(), 0xE630, 4), (Bytes{0x41, 0, 0, 0}));
    type(txt(8), "HI ");
    EXPECT_EQ(txt(8)->text(), "HI ");
    type(txt(8), "U");
    EXPECT_EQ(txt(8)->text(), "HI U");
    EXPECT_EQ(bytesAt(FlashImage(), 0xE6D0, 7), repeat({17, 18, 62, 30}, 62, 7));
    load();
    EXPECT_EQ(txt(3)->text(), "A");  // a load shows the text without its trailing spaces

    // A character that cannot be stored vanishes where it was typed; the caret stays there.
    txt(2)->setCursorPosition(5);
    // Typed with the caret after HELLO. If the rejected quote moved the caret to the end, the
    // comma would come after WORLD.
    QTest::keyClicks(txt(2), "\",");
    EXPECT_EQ(txt(2)->text(), "HELLO, WORLD");
    EXPECT_EQ(txt(2)->cursorPosition(), 6);
    EXPECT_EQ(LoadTextField(pc(2), FlashView()), "HELLO, WORLD");
}

TEST_F(TextWindow, KeypadBoxes) {
    // 0x45 is the letter E, which a load shows although it cannot be typed into a key-pad box.
    at(0xE110) = 0x45;
    std::fill_n(FlashImage().begin() + 0xE111, 15, 0xFF);
    load();
    EXPECT_EQ(txt(5)->text(), "E");
    // The filter runs over the whole text, not just the new key, so the E that was loaded turns
    // into * as well.
    type(txt(5), "1");
    EXPECT_EQ(txt(5)->text(), "*1");
    EXPECT_EQ(bytesAt(FlashImage(), 0xE110, 3), (Bytes{0x2A, 0x31, 0xFF}));
    // Typed in the middle, the filtered text comes back with the caret at its end.
    txt(5)->setCursorPosition(1);
    QTest::keyClicks(txt(5), "f");
    EXPECT_EQ(txt(5)->text(), "*#1");
    EXPECT_EQ(txt(5)->cursorPosition(), 3);
    // Key-pad characters take one byte each, so the length limit equals the field's size in bytes.
    EXPECT_EQ(autoMem(3)->maxLength(), 16);
    EXPECT_EQ(txt(6)->maxLength(), 10);
    EXPECT_EQ(txt(4)->toolTip(), "0--9, A--D, *, #");
    // The hint of the autodial boxes ends in a comma and a space, unlike the one for the PTT ID
    // boxes.
    EXPECT_EQ(autoMem(0)->toolTip(), "0--9, A--D, *, #, ");
}

TEST_F(TextWindow, StunTypeFollowsTheStunCode) {
    // The combo starts out disabled, before any code has been loaded.
    EXPECT_FALSE(stunType()->isEnabled());
    // The type is enabled from three characters on, counted in the text shown and not in the bytes
    // stored: 31 FF 32 closes up to "12" and leaves it disabled, while a space in the middle
    // counts as a character.
    for (const auto& [code, enabled] : std::vector<std::pair<Bytes, bool>>{
             {{0x31, 0x32}, false}, {{0x31, 0x20, 0x32}, true}, {{0x31, 0xFF, 0x32}, false}, {{}, false}}) {
        // Clears the whole field first, so that a shorter code is not followed by the rest of the
        // previous one.
        std::fill_n(FlashImage().begin() + 0xE130, 10, 0xFF);
        std::copy(code.begin(), code.end(), FlashImage().begin() + 0xE130);
        load();
        EXPECT_EQ(stunType()->isEnabled(), enabled) << code.size();
    }
    // The last image above held an empty code, so the box now has exactly these two characters.
    type(txt(7), "12");
    EXPECT_FALSE(stunType()->isEnabled());
    type(txt(7), "x");  // dropped by the filter: still two characters
    EXPECT_FALSE(stunType()->isEnabled());
    // A space passes the key-pad filter and makes the third character; taking it away again has to
    // disable the combo.
    type(txt(7), " ");
    EXPECT_TRUE(stunType()->isEnabled());
    QTest::keyClick(txt(7), Qt::Key_Backspace);
    EXPECT_FALSE(stunType()->isEnabled());
}

TEST_F(TextWindow, PowerOnMessagesAreStoredTogether) {
    // Message B starts with 0xFF as its padding. Typing in message A rewrites B from its box,
    // which shows in the padding changing to 0x3E while the text stays "AB".
    std::copy_n(Bytes{0x0A, 0x0B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}.begin(), 7, FlashImage().begin() + 0xE6D7);
    load();
    EXPECT_EQ(txt(9)->text(), "AB");
    type(txt(8), "C");
    EXPECT_EQ(bytesAt(FlashImage(), 0xE6D7, 7), repeat({0x0A, 0x0B}, 0x3E, 7));
}

TEST_F(TextWindow, PowerOnMessagesShowTheDesignTextUntilTheFirstLoad) {
    EXPECT_EQ(txt(8)->text(), "JW-K6");
    EXPECT_EQ(txt(9)->text(), "JW-K6");
    // The limits follow from the field sizes: seven one-byte characters, 16 two-byte characters in
    // 32 bytes, and six two-byte characters in 12 bytes.
    EXPECT_EQ(txt(8)->maxLength(), 7);
    EXPECT_EQ(txt(2)->maxLength(), 16);
    EXPECT_EQ(texts().txtRdWrCode->maxLength(), 6);
}

TEST_F(TextWindow, LoadsWriteNothing) {
    QRandomGenerator* rng = &test::Random();
    // Each entry changes the global flash image when it is called. Calling them one by one in the
    // loop keeps each image in place for its own load.
    std::vector<std::function<void()>> images = {[] { fillTextRanges(0xFF); }, [] { fillTextRanges(0x00); }};
    for (int round = 0; round < 8; ++round)
        images.push_back([rng] {
            for (const auto& [first, last] : kTextRanges)
                for (int a = first; a <= last; ++a) at(a) = static_cast<uint8_t>(rng->bounded(256));
        });
    // Codes that decode to nothing, a blank code after a code that showed.
    images.push_back([] {
        std::copy_n(Bytes{0x41, 0, 0x80, 0, 0x42, 0, 0xFF, 0xFF}.begin(), 8, FlashImage().begin() + 0xE780);
        std::copy_n(Bytes{0x41, 0, 0x80, 0, 0x42, 0}.begin(), 6, FlashImage().begin() + 0xE610);
    });
    // This is the form in which a blank code is stored. It has to stay the last image, since the
    // check after the loop expects an empty code box, while the image before it shows "AB" there.
    images.push_back([] { std::fill_n(FlashImage().begin() + 0xE780, 14, 0xFF); });
    for (std::size_t i = 0; i < images.size(); ++i) {
        images[i]();
        // Taken before the load, because the load is the step that must not change these bytes.
        const FlashBytes before = FlashImage();
        load();
        Diff wrong;
        // Just the text ranges are compared: other option bytes may be corrected by a load, for
        // example when they are out of range.
        for (const auto& [first, last] : kTextRanges)
            for (int a = first; a <= last; ++a)
                if (at(a) != before[static_cast<std::size_t>(a)]) wrong[a] = at(a);
        EXPECT_EQ(show(wrong), "") << "image " << i;
    }
    EXPECT_EQ(texts().txtRdWrCode->text(), "");
}

TEST_F(TextWindow, AKnownImageShowsInEveryBox) {
    fillTextRanges(0xFF);
    const auto put = [](int addr, const Bytes& bytes) {
        std::copy(bytes.begin(), bytes.end(), FlashImage().begin() + addr);
    };
    put(0xE610, {0x48, 0, 0x49, 0, 0xE8, 0x03});
    // The leading space is kept by the load, unlike a trailing one.
    put(0xE630, {0x20, 0, 0x21, 0});
    put(0xE100, {0x31, 0x32});
    put(0xE110, {0x2A, 0x23});
    put(0xE120, {0x41, 0x42, 0x43, 0x44, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35});
    put(0xE130, {0x39, 0x39, 0x39});
    put(0xE6D0, {0x0A, 0x0B, 0x0C});
    put(0xE6D7, {89, 90});
    put(0xE6E0, {1, 2, 3, 4, 5, 6, 7});
    put(0xE717, {0, 0});
    put(0xE780, {0x37, 0, 0x38, 0, 0x39, 0});
    // The autodial fields lie 16 bytes apart, and each gets one digit that tells it from its
    // neighbours: field 12 at 0xE0C0 holds "2".
    for (int n = 0; n < 16; ++n) put(0xE000 + 16 * n, {0x30 + n % 10});
    load();
    const std::pair<QLineEdit*, QString> shown[] = {
        {txt(2), QStringLiteral("HI\u4E00")},
        {txt(3), " !"},
        {txt(4), "12"},
        {txt(5), "*#"},
        {txt(6), "ABCD012345"},
        {txt(7), "999"},
        {txt(8), "ABC"},
        {txt(9), QStringLiteral("\u2192\u2190")},
        {txt(10), "1234567"},
        {txt(11), "00"},
        {texts().txtRdWrCode, "789"},
    };
    for (const auto& [box, text] : shown) EXPECT_EQ(box->text(), text);
    for (int n = 0; n < 16; ++n) EXPECT_EQ(autoMem(n)->text(), QString::number(n % 10)) << n;
    // The stun code loaded above is "999", three characters, which is enough to enable the type.
    EXPECT_TRUE(stunType()->isEnabled());
}

TEST_F(TextWindow, StoresWaitWhileLoading) {
    const FlashBytes before = load();
    // While this flag is nonzero the boxes still accept keys, but their stores are held back. The
    // keys go to boxes of several codecs, so that each kind of store is seen to respect it.
    SettingsData().OptLoading = -1;
    type(txt(2), "A");
    type(txt(4), "1");
    type(txt(8), "B");
    type(autoMem(2), "2");
    type(texts().txtRdWrCode, "3");
    // Put back to 0 because SettingsData is global and later stores depend on it.
    SettingsData().OptLoading = 0;
    EXPECT_EQ(show(diff(before, FlashImage())), "");
}

TEST_F(TextWindow, NewReadWriteCode) {
    TextBoxes& t = texts();
    QWidget* hidden = w->hiddenFrame();
    const auto shown = [&] {
        // Asks whether each widget would be visible if the hidden frame were shown; isVisible()
        // would be false in both states, because the frame itself is hidden.
        return std::vector<bool>{t.lblNewRdWrCode->isVisibleTo(hidden), t.txtNewRdWrCode->isVisibleTo(hidden),
                                 t.lblRdWrCodeHint[1]->isVisibleTo(hidden)};
    };
    EXPECT_EQ(shown(), std::vector<bool>(3, false));
    // One click shows the label, the box and the hint together, the next hides them again.
    t.chkNewRdWrCode->click();
    EXPECT_EQ(shown(), std::vector<bool>(3, true));
    t.chkNewRdWrCode->click();
    EXPECT_EQ(shown(), std::vector<bool>(3, false));

    const FlashBytes before = load();
    // Sent straight to the box instead of through type(), which raises a tab page; this box
    // belongs to the hidden frame.
    QTest::keyClicks(t.txtNewRdWrCode, "A\"B");
    EXPECT_EQ(t.txtNewRdWrCode->text(), "AB");
    // The code takes the first 12 bytes, and the last four keep the 0xFF that the fixture put
    // there before the window was made.
    EXPECT_EQ(Bytes(SettingsData().NewRdWrCode.begin(), SettingsData().NewRdWrCode.end()),
              repeat({0x41, 0, 0x42, 0}, 0, 12) + Bytes(4, 0xFF));
    t.txtNewRdWrCode->selectAll();
    QTest::keyClick(t.txtNewRdWrCode, Qt::Key_Delete);
    // Emptying the box makes the staged code blank again, over all 16 bytes.
    EXPECT_EQ(Bytes(SettingsData().NewRdWrCode.begin(), SettingsData().NewRdWrCode.end()), Bytes(16, 0xFF));
    // The new code is kept in program memory alone, so typing and deleting it leaves the flash
    // image as it was.
    EXPECT_EQ(show(diff(before, FlashImage())), "");
}

}  // namespace
}  // namespace k6
