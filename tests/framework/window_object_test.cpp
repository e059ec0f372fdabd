#include "framework/window_object.h"

#include "framework/framework_start_up.h"
#include "tests/framework/window_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A window object without a native window, for the tree operations.
class TreeObject : public WindowObject {
public:
    // Linking to the parent happens in the base constructor. The log is borrowed and must outlive
    // the object, because the destructor still writes to it.
    TreeObject(WindowObject* parentObject, std::string objectName, std::string* eventLog = nullptr)
        : WindowObject(parentObject), name(std::move(objectName)), log(eventLog) {}

    ~TreeObject() override {
        if (log != nullptr) *log += "~" + name + " ";
    }

    void DefaultProcessing(MessageRecord& rec) override { rec.result = 0; }

    // Only logs and answers; it does not go on to its own children.
    bool Create() override {
        if (log != nullptr) *log += "create " + name + " ";
        return createSucceeds;
    }

    // Logs before it decides. A refusal returns at once, and only a willing object lets the base
    // class ask its children.
    bool QueryClose() override {
        if (log != nullptr) *log += "query " + name + " ";
        return allowClose && WindowObject::QueryClose();
    }

    // The returned size is how far the parent moves the cursor for the next child, so the tests
    // set it to place the records.
    int TransferValue(void* cursor, int direction) override {
        if (log != nullptr) *log += "transfer " + name + " " + std::to_string(direction) + " ";
        transferCursor = cursor;
        return transferSize;
    }

    std::string name;
    std::string* log = nullptr;
    bool createSucceeds = true;
    bool allowClose = true;
    int transferSize = 0;
    void* transferCursor = nullptr;
};

// A type that supplies none of the abstract slots.
class BareObject : public WindowObject {
public:
    BareObject() : WindowObject(nullptr) {}
};

// The cast holds only while all children of the parent are TreeObjects.
std::string Names(WindowObject& parent) {
    std::string names;
    parent.ForEachChild([&names](WindowObject* child) { names += static_cast<TreeObject*>(child)->name; });
    return names;
}

class WindowObjectTest : public testing::Test {
protected:
    void SetUp() override { StartUpFramework(); }
};

// The parent keeps only lastChild; the first child is reached through its nextSibling. The order
// a, b, c therefore makes c link back to a.
TEST_F(WindowObjectTest, ChildrenKeepTheirConstructionOrderInARing) {
    TreeObject parent(nullptr, "p");
    auto* a = new TreeObject(&parent, "a");
    auto* b = new TreeObject(&parent, "b");
    auto* c = new TreeObject(&parent, "c");

    EXPECT_EQ(parent.lastChild, c);
    EXPECT_EQ(c->nextSibling, a) << "the last child links to the first";
    EXPECT_EQ(a->nextSibling, b);
    EXPECT_EQ(b->nextSibling, c);
    EXPECT_EQ(a->parent, &parent);
    EXPECT_EQ(Names(parent), "abc");
    EXPECT_EQ(parent.FirstChildThat([](WindowObject* child) { return child->nextSibling == child; }), nullptr);
    // Both a and b satisfy this condition, so the result shows that the search begins at the first
    // child.
    EXPECT_EQ(parent.FirstChildThat([b](WindowObject* child) { return child == b || child->nextSibling == b; }), a);

    // Adding null is accepted and changes nothing.
    parent.AddChild(nullptr);
    EXPECT_EQ(Names(parent), "abc");
}

TEST_F(WindowObjectTest, ASingleChildPointsToItself) {
    TreeObject parent(nullptr, "p");
    auto* only = new TreeObject(&parent, "a");
    EXPECT_EQ(only->nextSibling, only);
    EXPECT_EQ(parent.lastChild, only);
}

struct RemovalCase {
    const char* title;
    int childCount;
    int removeIndex;  // -1: an object that is not a child
    const char* remaining;
    const char* lastAfter;  // "" for no children
};

class ChildRemoval : public WindowObjectTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(ChildRemoval, UnlinksOnlyThatChild) {
    const RemovalCase& test = GetParam();
    TreeObject parent(nullptr, "p");
    std::vector<TreeObject*> children;
    for (int index = 0; index < test.childCount; ++index) {
        children.push_back(new TreeObject(&parent, std::string(1, static_cast<char>('a' + index))));
    }
    // Has no parent and is in no ring, so removing it must leave the children as they are, also
    // when there are none.
    TreeObject stranger(nullptr, "x");
    TreeObject* removed = test.removeIndex < 0 ? &stranger : children[static_cast<std::size_t>(test.removeIndex)];
    WindowObject* const removedNext = removed->nextSibling;

    parent.RemoveChild(removed);

    EXPECT_EQ(Names(parent), test.remaining);
    const std::string lastName = parent.lastChild ? static_cast<TreeObject*>(parent.lastChild)->name : "";
    EXPECT_EQ(lastName, test.lastAfter);
    EXPECT_EQ(removed->nextSibling, removedNext) << "the removed child's own link stays";
    // Once unlinked, the child is no longer deleted with the parent, so the test does it. The
    // stranger lives on the stack.
    if (removed != &stranger) delete removed;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChildRemoval,
    testing::Values(RemovalCase{"OnlyChild", 1, 0, "", ""},
                    RemovalCase{"LastChild", 3, 2, "ab", "b"},
                    RemovalCase{"FirstChild", 3, 0, "bc", "c"},
                    RemovalCase{"MiddleChild", 3, 1, "ac", "c"},
                    RemovalCase{"NotAChild", 3, -1, "abc", "c"},
                    RemovalCase{"NoChildren", 0, -1, "", ""}),
    window_test::CaseTitle());

// The action unlinks the child it is given, down to an empty ring, and the walk must still reach
// all three. It can neither rely on the ring staying whole nor stop early when lastChild changes.
TEST_F(WindowObjectTest, ForEachChildAllowsTheActionToUnlinkItsChild) {
    TreeObject parent(nullptr, "p");
    std::vector<TreeObject*> children{new TreeObject(&parent, "a"), new TreeObject(&parent, "b"),
                                      new TreeObject(&parent, "c")};
    std::string visited;
    parent.ForEachChild([&](WindowObject* child) {
        visited += static_cast<TreeObject*>(child)->name;
        parent.RemoveChild(child);
    });
    EXPECT_EQ(visited, "abc");
    EXPECT_EQ(parent.lastChild, nullptr);
    // The parent no longer owns the unlinked children. Their parent pointer is cleared first, so
    // that deleting them does not involve the parent.
    for (TreeObject* child : children) {
        child->parent = nullptr;
        delete child;
    }
}

// The body of a derived destructor runs before the base class deletes the children, so each object
// logs ahead of its own: p, then a with its child a1, then b.
TEST_F(WindowObjectTest, DeletingAParentDeletesItsChildrenFirstToLast) {
    std::string log;
    auto* parent = new TreeObject(nullptr, "p", &log);
    auto* a = new TreeObject(parent, "a", &log);
    new TreeObject(a, "a1", &log);
    new TreeObject(parent, "b", &log);
    parent->Dispose();
    EXPECT_EQ(log, "~p ~a ~a1 ~b ");
}

// With no children lastChild is null, and each walk over the ring has to cope with that: the
// queries succeed, the search finds nothing and the action is not called.
TEST_F(WindowObjectTest, AParentWithoutChildrenMayCloseAndCreatesItsChildren) {
    TreeObject parent(nullptr, "p");
    EXPECT_TRUE(parent.QueryClose());
    EXPECT_TRUE(parent.CreateChildren());
    EXPECT_EQ(parent.FirstChildThat([](WindowObject*) { return true; }), nullptr);
    int calls = 0;
    parent.ForEachChild([&calls](WindowObject*) { ++calls; });
    EXPECT_EQ(calls, 0);
}

// The parent logs first, then asks its children in order. The refusal of b becomes the answer of
// the parent, and c is not asked.
TEST_F(WindowObjectTest, TheCloseQueryStopsAtTheFirstChildThatRefuses) {
    std::string log;
    TreeObject parent(nullptr, "p", &log);
    new TreeObject(&parent, "a", &log);
    auto* b = new TreeObject(&parent, "b", &log);
    new TreeObject(&parent, "c", &log);
    b->allowClose = false;
    EXPECT_FALSE(parent.QueryClose());
    EXPECT_EQ(log, "query p query a query b ");
}

TEST_F(WindowObjectTest, CreationStopsAtTheFirstFailureAndThenSkipsTheTransfer) {
    std::string log;
    TreeObject parent(nullptr, "p", &log);
    auto* a = new TreeObject(&parent, "a", &log);
    auto* b = new TreeObject(&parent, "b", &log);
    new TreeObject(&parent, "c", &log);
    // Only a takes part in the transfer, so just one transfer entry can appear in the log.
    a->EnableDataTransfer();
    unsigned char buffer[16]{};
    parent.transferBuffer = buffer;

    b->createSucceeds = false;
    // Called directly, since no native window is there to trigger it. The failure of b keeps c
    // from being created and the buffer from being loaded into a.
    parent.OnCreated();
    EXPECT_EQ(log, "create a create b ");

    log.clear();
    b->createSucceeds = true;
    // The second call starts again from the first child. With all three created the transfer
    // follows, in direction 2, the opposite of ControlsToBuffer, which is logged as 1.
    parent.OnCreated();
    EXPECT_EQ(log, "create a create b create c transfer a 2 ");
}

// The cursor moves on by the size each child returns: a takes 4 bytes, so c starts at buffer + 4.
// The child b lacks the flag, is not called and takes up no room.
TEST_F(WindowObjectTest, TransferStepsThroughTheBufferForTheTransferChildrenOnly) {
    std::string log;
    TreeObject parent(nullptr, "p", &log);
    auto* a = new TreeObject(&parent, "a", &log);
    new TreeObject(&parent, "b", &log);
    auto* c = new TreeObject(&parent, "c", &log);
    a->EnableDataTransfer();
    c->EnableDataTransfer();
    a->transferSize = 4;
    c->transferSize = 12;

    parent.TransferChildren(WindowObject::ControlsToBuffer);
    EXPECT_EQ(log, "") << "no buffer, no transfer";

    unsigned char buffer[16]{};
    parent.transferBuffer = buffer;
    parent.TransferChildren(WindowObject::ControlsToBuffer);
    EXPECT_EQ(log, "transfer a 1 transfer c 1 ");
    EXPECT_EQ(a->transferCursor, buffer);
    EXPECT_EQ(c->transferCursor, buffer + 4);
}

// Flags add up; HasFlag asks for every bit it is given. The base's slots:
// no id, the bound class, nothing to transfer.
TEST_F(WindowObjectTest, FlagsAddUpAndPlainSlotsAnswerTheBasesDefaults) {
    TreeObject object(nullptr, "o");
    object.EnableKeyboardHandling();
    EXPECT_TRUE(object.HasFlag(WindowObject::KeyboardHandling));
    EXPECT_FALSE(object.HasFlag(WindowObject::KeyboardHandling | WindowObject::DataTransfer)) << "all bits needed";
    object.EnableDataTransfer();
    EXPECT_TRUE(object.HasFlag(WindowObject::KeyboardHandling | WindowObject::DataTransfer)) << "the first bit kept";
    EXPECT_FALSE(object.HasFlag(WindowObject::DialogItem));
    object.SetFlag(WindowObject::DialogItem);
    EXPECT_TRUE(object.HasFlag(WindowObject::KeyboardHandling | WindowObject::DialogItem | WindowObject::DataTransfer));

    EXPECT_EQ(object.GetId(), -1);
    EXPECT_STREQ(object.ClassName(), "BoundWindow");
    // The qualified name calls the base version, past the override in TreeObject.
    EXPECT_EQ(object.WindowObject::TransferValue(nullptr, WindowObject::ControlsToBuffer), 0);
}

// Each object gets its own instanceProc for as long as it lives. The first object is on the heap
// so that it can end before the third is made, which then receives the entry given back.
TEST_F(WindowObjectTest, EachObjectHoldsItsOwnEntryAndGivesItBack) {
    auto* first = new TreeObject(nullptr, "a");
    TreeObject second(nullptr, "b");
    ASSERT_NE(first->instanceProc, nullptr);
    EXPECT_NE(first->instanceProc, second.instanceProc);
    // Copied now, because the object is gone after Dispose.
    const InstanceProc released = first->instanceProc;
    first->Dispose();
    TreeObject third(nullptr, "c");
    EXPECT_EQ(third.instanceProc, released);
}

using AbstractCall = void (*)();

// The calls are lambdas without captures, which convert to the plain function pointer stored here.
struct AbstractCase {
    const char* title;
    AbstractCall call;
};

class AbstractSlot : public WindowObjectTest, public testing::WithParamInterface<AbstractCase> {};

// The call runs in the child process of the death test, which makes its own BareObject.
// Constructing one is allowed; only calling the method that was not supplied ends the process.
TEST_P(AbstractSlot, StopsTheProgramWithError211) {
    EXPECT_EXIT(GetParam().call(), testing::ExitedWithCode(211), "Runtime error 211");
}

INSTANTIATE_TEST_SUITE_P(
    Slots, AbstractSlot,
    testing::Values(AbstractCase{"DefaultProcessing",
                                 [] {
                                     BareObject object;
                                     MessageRecord rec{};
                                     object.DefaultProcessing(rec);
                                 }},
                    AbstractCase{"FillClassInfo",
                                 [] {
                                     BareObject object;
                                     WNDCLASSW classInfo{};
                                     object.FillClassInfo(classInfo);
                                 }},
                    AbstractCase{"Create",
                                 [] {
                                     BareObject object;
                                     object.Create();
                                 }}),
    window_test::CaseTitle());

}  // namespace
