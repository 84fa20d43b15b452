#pragma once
namespace alpha { struct Scores {}; }
