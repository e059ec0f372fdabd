#include "link/port_name_collection.h"

#include "link/serial_port_registry.h"

#include <cstddef>
#include <cstring>

PortNameCollection::PortNameCollection() : PortNameCollection(RegisteredSerialPortNames()) {}

PortNameCollection::PortNameCollection(const std::vector<std::string>& names)
    : StringCollection(InitialCapacity, GrowthStep) {
    for (const std::string& name : names) Add(name);
}

std::int32_t PortNameCollection::Compare(const void* key1, const void* key2) const {
    const std::size_t length1 = std::strlen(static_cast<const char*>(key1));
    const std::size_t length2 = std::strlen(static_cast<const char*>(key2));
    if (length1 != length2) {
        return static_cast<std::int32_t>(static_cast<std::ptrdiff_t>(length1) - static_cast<std::ptrdiff_t>(length2));
    }
    return StringCollection::Compare(key1, key2);
}

void PortNameCollection::Add(const std::string& name) {
    if (name.empty() || name.size() > MaxNameLength) return;
    char* copy = NewString(name);
    const std::int32_t before = Count();
    Insert(copy);
    // A name already listed is refused and stays ours.
    if (Count() == before) DisposeItem(copy);
}
