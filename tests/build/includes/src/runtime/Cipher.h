#pragma once
namespace rt { struct Cipher {}; }
