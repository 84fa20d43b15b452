#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include "HttpResponse.h"

namespace rankd {

// Read-only files of one folder under kPrefix (GET only): the operator's parameter file and
// pictures for a self-hosted installation. A path may hold only plain segments (no "..", ".",
// hidden names, empty segments, backslashes or escapes); what it names must resolve, symlinks
// followed, to a regular file inside the folder and be at most maxBytes long.
class StaticFiles {
public:
    static constexpr const char* kPrefix = "/static/";

    StaticFiles(const std::string& dir, std::size_t maxBytes);
    bool ok() const { return !root_.empty(); }
    const std::string& error() const { return error_; }

    static bool claims(const std::string& path) { return path.rfind(kPrefix, 0) == 0; }
    HttpResponse serve(const std::string& method, const std::string& path) const;
    static std::string contentType(const std::string& name);

private:
    std::filesystem::path root_;
    std::size_t maxBytes_;
    std::string error_;
};

}  // namespace rankd
