#pragma once
namespace rt { struct Clock { double now = 0; }; }
