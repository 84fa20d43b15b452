#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include "HttpResponse.h"

namespace rankd {

// Read-only files of one folder (GET only). Two uses: the operator's parameter file and pictures
// for a self-hosted installation under kPrefix, and the browser app's page under kPagePrefix (its
// index.html for the bare prefix, the .js, .wasm and asset package beside it). A path may hold only
// plain segments (no "..", ".", hidden names, empty segments, backslashes or escapes); what it names
// must resolve, symlinks followed, to a regular file inside the folder and be at most maxBytes long.
// A page file with a gzip copy beside it (NAME.gz) is sent as that copy to a client accepting gzip.
class StaticFiles {
public:
    static constexpr const char* kPrefix = "/static/";
    static constexpr const char* kPagePrefix = "/play/";
    enum class Kind { Operator, Page };

    StaticFiles(const std::string& dir, std::size_t maxBytes, Kind kind = Kind::Operator);
    bool ok() const { return !root_.empty(); }
    const std::string& error() const { return error_; }

    static bool claims(const std::string& path) { return path.rfind(kPrefix, 0) == 0; }
    // The page's folder, "/play" and "/" included (both lead to the page).
    static bool claimsPage(const std::string& path) {
        return path.rfind(kPagePrefix, 0) == 0 || path == "/play" || path == "/";
    }
    // acceptEncoding: the request's Accept-Encoding header ("" when it has none).
    HttpResponse serve(const std::string& method, const std::string& path, const std::string& acceptEncoding = "") const;
    static std::string contentType(const std::string& name);
    static bool acceptsGzip(const std::string& acceptEncoding);

private:
    std::filesystem::path root_;
    std::size_t maxBytes_;
    Kind kind_;
    std::string error_;
};

}  // namespace rankd
