#include "framework/base_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace {

struct Fields : BaseObject {
    int number;
    bool flag{};
    void* pointer{};
    double real{};
    char text[12]{};
    int number2{};

    Fields() : number(0) {}
};

TEST(BaseObject, EveryFieldStartsZeroOnDirtyMemory) {
    // Reused memory is anything but zero.
    alignas(Fields) unsigned char memory[sizeof(Fields)];
    std::memset(memory, 0xA5, sizeof memory);
    Fields* object = new (memory) Fields;
    EXPECT_EQ(object->number, 0);
    EXPECT_FALSE(object->flag);
    EXPECT_EQ(object->pointer, nullptr);
    EXPECT_EQ(object->real, 0.0);
    EXPECT_EQ(std::string(object->text, sizeof object->text), std::string(sizeof object->text, '\0'));
    EXPECT_EQ(object->number2, 0);
    object->~Fields();
}

struct Tracked : BaseObject {
    explicit Tracked(std::string& events) : log(events) {}
    ~Tracked() override { log += "base;"; }
    std::string& log;
};

struct MoreDerived : Tracked {
    explicit MoreDerived(std::string& events) : Tracked(events) {}
    ~MoreDerived() override { log += "derived;"; }
};

TEST(BaseObject, DisposeRunsTheMostDerivedDestructor) {
    std::string log;
    BaseObject* object = new MoreDerived(log);
    object->Dispose();
    EXPECT_EQ(log, "derived;base;");
}

}  // namespace
