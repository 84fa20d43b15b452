/*
 * Answers a GET for a file below one folder, or a plain-text error. The constructor resolves the
 * folder once, and serve() then checks the request in two stages: first the segments as text, then
 * the place they lead to on disk. Both are needed, since a harmless-looking name can be a symlink
 * to somewhere else.
 */
#include "StaticFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace rankd {

namespace fs = std::filesystem;

namespace {

// Only a leading dot is refused, so "a..b.png" passes while ".." and ".git" do not.
bool plainSegment(const std::string& seg) {
    if (seg.empty() || seg.front() == '.') return false;  // "", ".", "..", hidden files
    return std::all_of(seg.begin(), seg.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

bool inside(const fs::path& root, const fs::path& p) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q)
        if (q == p.end() || *r != *q) return false;
    return q != p.end();
}

HttpResponse text(int status, const char* body) { return {status, "text/plain", body}; }

}  // namespace

StaticFiles::StaticFiles(const std::string& dir, std::size_t maxBytes) : maxBytes_(maxBytes) {
    std::error_code ec;
    fs::path root = fs::canonical(dir, ec);
    if (ec || !fs::is_directory(root, ec)) {
        error_ = dir + " is not a directory";
        // root_ stays empty, which is how ok() reports the failure.
        return;
    }
    root_ = root;
}

std::string StaticFiles::contentType(const std::string& name) {
    std::string ext = fs::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".json") return "application/json";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

HttpResponse StaticFiles::serve(const std::string& method, const std::string& path) const {
    if (method != "GET") return text(405, "only GET\n");
    // The path must start with kPrefix, as claims() tests: "/static/img/a.png" leaves "img/a.png".
    const std::string rel = path.substr(std::string(kPrefix).size());
    fs::path wanted = root_;
    std::stringstream in(rel);
    std::string seg;
    int count = 0;
    // getline yields no empty segment after a final slash, so "img/" would otherwise pass as
    // "img".
    if (rel.empty() || rel.back() == '/') return text(404, "not found\n");
    while (std::getline(in, seg, '/')) {
        // A path may have 16 segments; the 17th is refused.
        if (!plainSegment(seg) || ++count > 16) return text(403, "refused\n");
        wanted /= seg;
    }
    std::error_code ec;
    const fs::path real = fs::canonical(wanted, ec);  // follows every symlink on the way
    if (ec) return text(404, "not found\n");
    if (!inside(root_, real)) return text(403, "refused\n");
    if (!fs::is_regular_file(real, ec)) return text(404, "not found\n");
    const auto size = fs::file_size(real, ec);
    if (ec) return text(404, "not found\n");
    if (size > maxBytes_) return text(403, "file too large\n");
    std::ifstream f(real, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!f.good() && !f.eof()) return text(500, "cannot read\n");
    // Checked again on the bytes read, because the file may have grown since its size was taken.
    if (body.size() > maxBytes_) return text(403, "file too large\n");
    return {200, contentType(real.filename().string()), std::move(body)};
}

}  // namespace rankd
