// The engine groups' precompiled headers: the standard library and GoogleTest. No Qt header here:
// the engine tests use plain names that Qt's keywords (slots, signals, emit) would take.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
