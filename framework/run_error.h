#pragma once

// Fatal run-time errors: programming errors stop the program at once, and
// the process ends with the error number as its exit code.
enum class RunErrorCode : int {
    AbstractCall = 211,       // an abstract virtual operation was called
    IndexOutOfRange = 213,    // a collection index out of range
    CollectionOverflow = 214, // a collection grown past its limit
};

// Reports "Runtime error N" (standard error, and the debugger on Windows)
// and ends the process with exit code N. Does not return.
[[noreturn]] void RunError(RunErrorCode code);
[[noreturn]] void RunError(int code);
