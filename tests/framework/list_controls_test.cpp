/*
 * Runs the list box and combo box classes against native Windows controls and checks item order,
 * selection, text limits, styles and transfer records. The typed tests drive both kinds of list
 * through the same calls, with Items reading the contents back. Most tests construct the controls
 * under a host window first and then create that host, which gives the children their handles. The
 * transfer tests load a record into a control, change the selection, store it back and compare the
 * record or its bytes.
 */
#include "framework/combo_box.h"
#include "framework/dialog.h"
#include "framework/list_box.h"
#include "framework/list_transfer_record.h"
#include "framework/string_collection.h"
#include "tests/framework/dialog_controls_resource.h"
#include "tests/framework/dialog_controls_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Tests with several controls under one parent count up from this id, so that siblings stay
// distinct.
constexpr int Id = 301;

// The message numbers of the list operations 0 to 11, list box then combo box.
constexpr UINT listBoxMessages[] = {0x180, 0x181, 0x182, 0x184, 0x18B, 0x189,
                                    0x18A, 0x18C, 0x188, 0x186, 0x199, 0x19A};
// Both tables are indexed by the value of the operation, so their order must follow ListOperation.
// Operation 3, for example, is 0x184 for a list box and 0x14B for a combo box.
constexpr UINT comboBoxMessages[] = {0x143, 0x14A, 0x144, 0x14B, 0x146, 0x148,
                                     0x149, 0x14D, 0x147, 0x14E, 0x150, 0x151};

// Neither control has a parent or a native window here: ListMessage must answer from the object
// alone.
TEST(ListMessageTest, EachKindAnswersFromItsOwnTable) {
    ListBox list(nullptr, 0, 0, 100, 100, Id);
    ComboBox combo(nullptr, 0, 0, 100, 100, Id, 0, false);
    // ListOperationCount is the only bound of this loop, so a new operation needs an entry in both
    // tables.
    for (int number = 0; number < ListOperationCount; ++number) {
        SCOPED_TRACE(number);
        const auto operation = static_cast<ListOperation>(number);
        EXPECT_EQ(list.ListMessage(operation), listBoxMessages[number]);
        EXPECT_EQ(combo.ListMessage(operation), comboBoxMessages[number]);
    }
    // The first number past the operations gives WM_NULL instead of a read beyond the table.
    EXPECT_EQ(list.ListMessage(static_cast<ListOperation>(ListOperationCount)), UINT{WM_NULL});
}

// Lists created in code, as children of a top-level window.
class ListHostTest : public testing::Test {
protected:
    // The host owns the controls made under it, so disposing of it ends them too and the tests
    // delete none themselves.
    void TearDown() override { host->Dispose(); }
    // Call this after constructing the controls: creating the host is what creates the native
    // windows of its children.
    void Realize() { ASSERT_TRUE(host->Create()); }

    RecordingWindow* host = new RecordingWindow(nullptr, "List test");
};

// Only declared, so a list kind without its own specialization cannot be linked.
template <typename List>
List* MakeList(WindowObject* parent);

template <>
ListBox* MakeList<ListBox>(WindowObject* parent) {
    return new ListBox(parent, 0, 0, 150, 200, Id);
}

// The two extra arguments are the text limit, where 0 means none, and whether the box has an
// editable field.
template <>
ComboBox* MakeList<ComboBox>(WindowObject* parent) {
    return new ComboBox(parent, 0, 0, 150, 200, Id, 0, false);
}

// The list operations, written once on ListBox, on both kinds of list.
template <typename List>
class ListOperationsTest : public ListHostTest {
protected:
    // The list must hang under the host before Realize, or it would have no native control to send
    // messages to.
    void SetUp() override {
        list = MakeList<List>(host);
        Realize();
    }

    // Reads the items through the public calls alone. A negative length marks the end; the bound
    // of 100 stops the loop if that answer never comes.
    std::vector<std::string> Items() {
        std::vector<std::string> items;
        for (int index = 0; index < 100; ++index) {
            const LRESULT length = list->GetStringLength(index);
            if (length < 0) break;
            // GetString also writes a terminator, so the buffer is one longer than the item and is
            // cut back afterwards: "COM1" needs 5 characters and ends as 4.
            std::string text(static_cast<std::size_t>(length) + 1, '\0');
            list->GetString(text.data(), index);
            text.resize(static_cast<std::size_t>(length));
            items.push_back(text);
        }
        return items;
    }

    List* list{};
};

using ListKinds = testing::Types<ListBox, ComboBox>;
TYPED_TEST_SUITE(ListOperationsTest, ListKinds);

// Inserting at -1 appends and ignores the sorted style, while AddString places by text. So "10" to
// "19" take the indexes 2 to 11, "2" follows at 12 and "9" comes last at 30.
TYPED_TEST(ListOperationsTest, SortedStyleSortsAddedStringsButNotInsertedOnes) {
    std::vector<std::string> numbers;
    for (int value = 0; value <= 30; ++value) numbers.push_back(std::to_string(value));

    for (const std::string& text : numbers) this->list->InsertString(text.c_str(), -1);
    EXPECT_EQ(this->Items(), numbers);

    this->list->ClearList();
    EXPECT_TRUE(this->Items().empty());
    for (const std::string& text : numbers) this->list->AddString(text.c_str());
    const std::vector<std::string> sorted = this->Items();
    // An assertion that ends the test, because the fixed indexes below reach up to 30.
    ASSERT_EQ(sorted.size(), numbers.size());
    EXPECT_EQ(sorted[0], "0");
    EXPECT_EQ(sorted[1], "1");
    EXPECT_EQ(sorted[2], "10");
    EXPECT_EQ(sorted[12], "2");
    EXPECT_EQ(sorted[30], "9");
}

// An index equal to the item count is still valid and appends: "a" goes to 1 behind "b", then "c"
// at 0 moves both down.
TYPED_TEST(ListOperationsTest, InsertStringPutsTheItemAtItsIndex) {
    this->list->InsertString("b", -1);
    EXPECT_EQ(this->list->InsertString("a", 1), 1);
    EXPECT_EQ(this->list->InsertString("c", 0), 0);
    EXPECT_EQ(this->Items(), (std::vector<std::string>{"c", "b", "a"}));
    // One past the last item gives a negative length, the answer on which Items ends its loop.
    EXPECT_LT(this->list->GetStringLength(3), 0);
}

// The added strings sort to COM1, COM10, PORT, so the indexes 0, 1 and 2 below refer to that
// order. A start of -1 searches from the top, and a start of 0 skips COM1 and finds COM10.
TYPED_TEST(ListOperationsTest, SelectionByIndexAndByCaseBlindPrefix) {
    for (const char* text : {"COM1", "COM10", "PORT"}) this->list->AddString(text);

    EXPECT_EQ(this->list->GetSelectedIndex(), -1);
    EXPECT_EQ(this->list->SelectString("por", -1), 2);
    EXPECT_EQ(this->list->GetSelectedIndex(), 2);
    // The search starts after startIndex.
    EXPECT_EQ(this->list->SelectString("com", 0), 1);
    // A search without a match returns -1 and leaves the earlier selection, index 1, in place.
    EXPECT_EQ(this->list->SelectString("xyz", -1), -1);
    EXPECT_EQ(this->list->GetSelectedIndex(), 1);
    this->list->SetSelectedIndex(0);
    EXPECT_EQ(this->list->GetSelectedIndex(), 0);
    this->list->SetSelectedIndex(-1);
    EXPECT_EQ(this->list->GetSelectedIndex(), -1);
}

// The buffer has room for maxCount characters and a terminator.
TYPED_TEST(ListOperationsTest, GetSelectedStringCutsLongItemsToMaxCount) {
    // The result is the number of characters copied, or -1 when there is no selection or maxCount
    // is negative. In those two cases the buffer must stay untouched, which the row of eight '#'
    // stands for.
    struct Case {
        const char* name;
        int selected;
        int maxCount;
        LRESULT result;
        const char* copied;
    };
    const Case cases[] = {
        {"LongItem", 0, 7, 7, "ABCDEFG"},
        {"ExactFit", 0, 9, 9, "ABCDEFGHI"},
        {"ShortItem", 1, 7, 4, "COM9"},
        {"NoRoom", 1, 0, 0, ""},
        {"NoSelection", -1, 7, -1, "########"},
        {"NegativeMaxCount", 0, -1, -1, "########"},
    };
    this->list->InsertString("ABCDEFGHI", -1);
    this->list->InsertString("COM9", -1);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        this->list->SetSelectedIndex(test.selected);
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        // Ends the filler as a string, so that an untouched buffer compares equal to eight '#'.
        buffer[8] = '\0';

        EXPECT_EQ(this->list->GetSelectedString(buffer, test.maxCount), test.result);
        EXPECT_STREQ(buffer, test.copied);
        // For "COM9" this checks the bytes 5 to 7. The items of 7 characters or more leave nothing
        // to check below index 8, and a negative count has no terminator to look behind.
        if (test.maxCount >= 0) {
            // Nothing written past the terminator.
            const auto end = std::strlen(test.copied) + 1;
            for (std::size_t i = end; i < 8; ++i) EXPECT_EQ(buffer[i], '#') << i;
        }
    }
}

class ComboBoxTest : public ListHostTest {};

// The whole item becomes the text, not the prefix given: "por" selects PORT and GetText returns 4.
TEST_F(ComboBoxTest, SetTextSelectsByCaseBlindPrefix) {
    auto* combo = new ComboBox(host, 0, 0, 150, 200, Id, 0, false);
    Realize();
    for (const char* text : {"COM1", "COM9", "PORT"}) combo->AddString(text);

    combo->SetText("por");
    EXPECT_EQ(combo->GetSelectedIndex(), 2);
    char text[16] = {};
    EXPECT_EQ(combo->GetText(text, sizeof text), 4);
    EXPECT_STREQ(text, "PORT");
}

// An editable box can show text that is no item, so a failed search leaves no selection and puts
// the text in the field.
TEST_F(ComboBoxTest, SetTextWithoutMatchSetsTheFieldText) {
    auto* combo = new ComboBox(host, 0, 0, 150, 200, Id, 0, true);
    Realize();
    combo->AddString("COM1");

    combo->SetText("xyz");
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    EXPECT_EQ(WindowText(combo->handle), "xyz");
}

// The limit counts the terminator: 16 lets 15 of the 20 typed characters in, while 0 sets no limit
// and all 20 arrive.
TEST_F(ComboBoxTest, TextLimitBoundsTypingInAnEditableBox) {
    auto* limited = new ComboBox(host, 0, 0, 150, 200, Id, 16, true);
    auto* unlimited = new ComboBox(host, 0, 30, 150, 200, Id + 1, 0, true);
    Realize();

    for (const auto& [combo, accepted] : {std::pair{limited, 15U}, std::pair{unlimited, 20U}}) {
        SCOPED_TRACE(combo->TextLimit());
        // Typing goes to the edit control inside the combo box, which exists only in the editable
        // kind.
        const HWND field = FindWindowExA(combo->handle, nullptr, "Edit", nullptr);
        ASSERT_NE(field, nullptr);
        TypeText(field, std::string(20, 'k'));
        EXPECT_EQ(WindowText(combo->handle).size(), accepted);
    }
}

TEST_F(ComboBoxTest, StylesOfBothKinds) {
    auto* list = new ComboBox(host, 0, 0, 150, 200, Id, 0, false);
    auto* editable = new ComboBox(host, 0, 30, 150, 200, Id + 1, 0, true);
    auto* listBox = new ListBox(host, 0, 60, 150, 100, Id + 2);
    Realize();

    // The casts to Control give the three tuples one type, which the braced list needs in order to
    // be deduced.
    for (const auto& [control, style, className] :
         {std::tuple{static_cast<Control*>(list), 0x50230103U, "ComboBox"},
          std::tuple{static_cast<Control*>(editable), 0x50230142U, "ComboBox"},
          std::tuple{static_cast<Control*>(listBox), 0x50230003U, "ListBox"}}) {
        SCOPED_TRACE(className);
        EXPECT_EQ(control->Style(), style);
        EXPECT_EQ(control->ExStyle(), 0x200U);
        EXPECT_STRCASEEQ(NativeClassName(control->handle).c_str(), className);
        const auto native = static_cast<std::uint32_t>(GetWindowLongA(control->handle, GWL_STYLE));
        // The class's own bits and the tab stop reach the native control.
        EXPECT_EQ(native & (style & 0xFFFFU), style & 0xFFFFU);
        // WS_TABSTOP lies above the low 16 bits compared before, so it needs its own check.
        EXPECT_NE(native & WS_TABSTOP, 0U);
    }
}

// The sizes of the records: two reference cells; a reference cell and the text.
constexpr int ListRecordSize = static_cast<int>(2 * sizeof(void*));
// The limit includes the terminator, so textLimit is the full width of the text field. A limit of
// 5 gives 13 bytes with 8-byte pointers and 9 with 4-byte ones.
constexpr int ComboRecordSize(int textLimit) {
    return static_cast<int>(sizeof(void*)) + textLimit;
}

// A string collection for transfer records.
class Strings {
public:
    // Insert sorts the copies, so selection indexes in the records refer to the sorted order and
    // not to the order of the arguments.
    explicit Strings(std::initializer_list<const char*> texts) {
        for (const char* text : texts) collection.Insert(NewString(text));
    }
    // The pointer is borrowed and is good only while this object lives.
    StringCollection* get() { return &collection; }

private:
    StringCollection collection{4, 4};
};

TEST_F(ListHostTest, ListBoxTransferRecordOfASingleSelection) {
    auto* list = new ListBox(host, 0, 0, 150, 100, Id);
    Realize();
    Strings strings{"b", "c", "a"};
    // The strings b, c, a sort to a, b, c, so index 2 selects "c".
    ListTransferRecord record{strings.get(), {2}};

    EXPECT_EQ(list->TransferValue(&record, WindowObject::BufferToControls), ListRecordSize);
    char text[4] = {};
    EXPECT_EQ(list->GetSelectedString(text, 3), 1);
    EXPECT_STREQ(text, "c");

    // Moves the selection away from the loaded one, so that the stored 0 can only come from the
    // control.
    list->SetSelectedIndex(0);
    EXPECT_EQ(list->TransferValue(&record, WindowObject::ControlsToBuffer), ListRecordSize);
    EXPECT_EQ(record.selection.index, 0);
    EXPECT_EQ(record.strings, strings.get());

    // No strings: the list is only emptied.
    record.strings = nullptr;
    EXPECT_EQ(list->TransferValue(&record, WindowObject::BufferToControls), ListRecordSize);
    EXPECT_LT(list->GetStringLength(0), 0);
}

TEST_F(ListHostTest, ListBoxTransferRecordOfAMultipleSelection) {
    auto* list = new ListBox(host, 0, 0, 150, 100, Id);
    // Must come before Realize, because a native list box takes its selection kind when it is
    // created.
    list->SetStyle(list->Style() | LBS_MULTIPLESEL);
    Realize();
    Strings strings{"a", "b", "c"};
    std::int32_t* selected = IndexArray::New(2);
    IndexArray::Indexes(selected)[0] = 0;
    IndexArray::Indexes(selected)[1] = 2;
    ListTransferRecord record{strings.get(), {}};
    // With multiple selection the second cell holds a pointer to an index array instead of the
    // index itself.
    record.selection.indexes = selected;

    EXPECT_EQ(list->TransferValue(&record, WindowObject::BufferToControls), ListRecordSize);
    EXPECT_EQ(SendMessageA(list->handle, LB_GETSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(list->handle, LB_GETSEL, 1, 0), 0);
    EXPECT_EQ(SendMessageA(list->handle, LB_GETSEL, 2, 0), 1);

    // Leaves only item 2 selected. The transfer rewrites the cell, so the array is read through
    // the record from here on and no longer through selected.
    SendMessageA(list->handle, LB_SETSEL, FALSE, 0);
    EXPECT_EQ(list->TransferValue(&record, WindowObject::ControlsToBuffer), ListRecordSize);
    ASSERT_NE(record.selection.indexes, nullptr);
    EXPECT_EQ(IndexArray::Count(record.selection.indexes), 1);
    EXPECT_EQ(IndexArray::Indexes(record.selection.indexes)[0], 2);

    // Index -1 addresses all items at once. An empty selection is stored as null, not as an array
    // with a count of 0.
    SendMessageA(list->handle, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(list->TransferValue(&record, WindowObject::ControlsToBuffer), ListRecordSize);
    EXPECT_EQ(record.selection.indexes, nullptr);
}

TEST_F(ListHostTest, ComboBoxTransferRecordHoldsStringsAndText) {
    auto* combo = new ComboBox(host, 0, 0, 150, 200, Id, 8, true);
    auto* unlimited = new ComboBox(host, 0, 30, 150, 200, Id + 1, 0, true);
    Realize();
    Strings strings{"COM2", "COM1"};
    // Plain bytes, wide enough for an 8-byte strings cell and the 8 text bytes behind it.
    unsigned char record[16];
    std::memset(record, '#', sizeof record);
    StringCollection* const cell = strings.get();
    std::memcpy(record, &cell, sizeof cell);
    // The text selects without regard to case: "com2" finds COM2, which is at index 1 after
    // sorting.
    std::strcpy(ComboTransferRecord::Text(record), "com2");

    EXPECT_EQ(combo->TransferValue(record, WindowObject::BufferToControls), ComboRecordSize(8));
    EXPECT_EQ(combo->GetSelectedIndex(), 1);
    combo->SetSelectedIndex(0);
    EXPECT_EQ(combo->TransferValue(record, WindowObject::ControlsToBuffer), ComboRecordSize(8));
    EXPECT_STREQ(ComboTransferRecord::Text(record), "COM1");

    // Without a limit the record is the strings cell alone.
    std::memset(ComboTransferRecord::Text(record), '#', 8);
    EXPECT_EQ(unlimited->TransferValue(record, WindowObject::BufferToControls), ComboRecordSize(0));
    // The '#' bytes behind the cell are not taken for text when the box has no limit.
    EXPECT_EQ(WindowText(unlimited->handle), "");
    EXPECT_EQ(unlimited->TransferValue(record, WindowObject::ControlsToBuffer), ComboRecordSize(0));
    // Storing back must not write behind the strings cell either, since in a shared buffer the
    // next record begins there.
    EXPECT_EQ(ComboTransferRecord::Text(record)[0], '#');
}

// The bytes that records leave in a transfer buffer, one after another from
// an odd offset on: the value cells are the same bytes on 32-bit x86 and
// x86-64, a reference cell is the machine's width.
TEST_F(ListHostTest, RecordsAreCellsWithoutGapsOfTheSameBytesOnEitherMachine) {
    auto* list = new ListBox(host, 0, 0, 150, 100, Id);
    auto* combo = new ComboBox(host, 0, 100, 150, 200, Id + 1, 5, false);
    Realize();
    Strings strings{"COM1", "COM2", "COM3"};
    for (const char* text : {"COM1", "COM2", "COM3"}) {
        list->AddString(text);
        combo->AddString(text);
    }
    list->SetSelectedIndex(2);
    combo->SetSelectedIndex(0);
    StringCollection* const cell = strings.get();
    std::vector<unsigned char> reference(sizeof cell);
    std::memcpy(reference.data(), &cell, sizeof cell);

    // One leading byte puts both records at odd offsets and must keep its 0xEE. With 8-byte
    // pointers the buffer is 1 + 16 + 13 = 30 bytes.
    std::vector<unsigned char> buffer(1 + ListRecordSize + ComboRecordSize(5), 0xEE);
    // Storing to the buffer leaves the strings cells alone, so they are filled in beforehand and
    // expected back unchanged. Copying bytes avoids a pointer write at an unaligned address.
    std::memcpy(buffer.data() + 1, &cell, sizeof cell);                           // the list's strings
    std::memcpy(buffer.data() + 1 + ListRecordSize, &cell, sizeof cell);          // the combo box's
    ASSERT_EQ(list->TransferValue(buffer.data() + 1, WindowObject::ControlsToBuffer), ListRecordSize);
    ASSERT_EQ(combo->TransferValue(buffer.data() + 1 + ListRecordSize, WindowObject::ControlsToBuffer), ComboRecordSize(5));

    std::vector<unsigned char> expected{0xEE};
    expected.insert(expected.end(), reference.begin(), reference.end());
    const std::vector<unsigned char> index{0x02, 0x00, 0x00, 0x00};
    expected.insert(expected.end(), index.begin(), index.end());
    // The index takes 4 bytes of a pointer-wide cell; the rest, 4 bytes on x86-64 and none on
    // 32-bit x86, must be zero.
    expected.resize(expected.size() + sizeof(void*) - index.size(), 0x00);
    expected.insert(expected.end(), reference.begin(), reference.end());
    // Four characters and the terminator fill the text limit of 5 exactly.
    const std::vector<unsigned char> text{'C', 'O', 'M', '1', 0x00};
    expected.insert(expected.end(), text.begin(), text.end());
    EXPECT_EQ(buffer, expected);

    // The block is the count and two signed 32-bit indexes, 12 bytes in all; -2 is stored as FE FF
    // FF FF.
    std::int32_t* cells = IndexArray::New(2);
    IndexArray::Indexes(cells)[0] = 1;
    IndexArray::Indexes(cells)[1] = -2;
    std::vector<unsigned char> block(12);
    std::memcpy(block.data(), cells, block.size());
    EXPECT_EQ(block, (std::vector<unsigned char>{2, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    IndexArray::Release(cells);
}

// The count sits in the first cell and the indexes follow it. A count of zero or less yields null,
// and Release accepts that null.
TEST(IndexArrayTest, CountAndIndexesInOneBlock) {
    EXPECT_EQ(IndexArray::New(0), nullptr);
    EXPECT_EQ(IndexArray::New(-3), nullptr);
    std::int32_t* cells = IndexArray::New(3);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(IndexArray::Count(cells), 3);
    EXPECT_EQ(IndexArray::Indexes(cells), cells + 1);
    IndexArray::Release(cells);
    IndexArray::Release(nullptr);
}

TEST(BoundListTest, ComboBoxBoundFromTheTemplateKeepsItsUnsortedStyle) {
    Dialog dialog(nullptr, std::uint16_t{IDD_ITEMS});
    // Bound by id to a control of the template, so it takes no position. It has to exist before
    // Create, which gives it the handle of that control.
    auto* combo = new ComboBox(&dialog, IDC_COMBO, 16);
    EXPECT_TRUE(combo->HasFlag(WindowObject::DataTransfer));
    ASSERT_TRUE(dialog.Create());

    EXPECT_EQ(combo->handle, GetDlgItem(dialog.handle, IDC_COMBO));
    combo->AddString("b");
    combo->AddString("a");
    char text[4] = {};
    // "b" was added first and is still at index 0, so AddString did not sort.
    combo->GetString(text, 0);
    EXPECT_STREQ(text, "b");
}

}  // namespace
