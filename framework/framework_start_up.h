#pragma once

// Registers the object query message and initialises the common controls.
// Runs by itself before the program body, and again (doing nothing) when
// the application is built; safe to call any number of times.
void StartUpFramework();
