#pragma once
#include "runtime/Clock.h"
namespace shell { struct Screen { rt::Clock clock; }; }
