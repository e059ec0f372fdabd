#pragma once

// Dialog template of the application tests.
#define IDD_MODAL_TEST 200
