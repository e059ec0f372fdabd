#include "framework/base_object.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>
#include <type_traits>

namespace {

TEST(BaseObject, IsNeitherCopiedNorAssigned) {
    // An object belongs to one owner; a copy would be ended twice.
    EXPECT_FALSE(std::is_copy_constructible_v<BaseObject>);
    EXPECT_FALSE(std::is_copy_assignable_v<BaseObject>);
    EXPECT_FALSE(std::is_move_constructible_v<BaseObject>);
    EXPECT_TRUE(std::is_default_constructible_v<BaseObject>);
}

TEST(BaseObject, DestructorIsVirtual) {
    // Owners hold and end their objects through BaseObject pointers.
    EXPECT_TRUE(std::has_virtual_destructor_v<BaseObject>);
}

struct Tracked : BaseObject {
    explicit Tracked(std::string& events) : log(events) {}
    ~Tracked() override { log += "base;"; }
    std::string& log;
};

struct MoreDerived : Tracked {
    explicit MoreDerived(std::string& events) : Tracked(events) {}
    ~MoreDerived() override { log += "derived;"; }

    // Counts the memory the most derived type hands back.
    static void* operator new(std::size_t size) {
        ++allocated;
        return ::operator new(size);
    }
    static void operator delete(void* memory) {
        ++released;
        ::operator delete(memory);
    }
    static inline int allocated = 0;
    static inline int released = 0;
};

TEST(BaseObject, DisposeRunsTheMostDerivedDestructorAndReleasesTheMemory) {
    std::string log;
    BaseObject* object = new MoreDerived(log);
    ASSERT_EQ(MoreDerived::allocated, 1);
    object->Dispose();
    EXPECT_EQ(log, "derived;base;");
    EXPECT_EQ(MoreDerived::released, 1) << "the memory goes back through the most derived type's delete";
}

}  // namespace
