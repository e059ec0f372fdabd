#pragma once

// Root of every object type of the program.
//
// Objects begin with every field zero: derived types give each member a
// value initialiser ({}), so a field that no constructor sets reads 0, null
// or false, on the heap and in static storage alike. Owners end the objects
// they own with Dispose().
class BaseObject {
public:
    BaseObject() = default;
    BaseObject(const BaseObject&) = delete;
    BaseObject& operator=(const BaseObject&) = delete;
    virtual ~BaseObject() = default;

    // Runs the destructor of the most derived type and releases the memory.
    // Only for objects made with new.
    void Dispose() { delete this; }
};
