/*
 * Answers GET requests from one folder and turns every refusal into a short plain-text reply. The
 * constructor resolves the folder once; serve() then checks the requested name segment by segment,
 * resolves it on disk, tests the result against that resolved root and reads the file whole. The
 * name checks come before any disk access, and the containment test after symlinks are followed,
 * so neither replaces the other. Page mode adds redirects, a list of servable types, gzip copies
 * and cache headers.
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

// A percent sign or backslash fails here, so escapes are refused rather than decoded. The unsigned
// char parameter keeps isalnum defined for bytes above 127.
bool plainSegment(const std::string& seg) {
    if (seg.empty() || seg.front() == '.') return false;  // "", ".", "..", hidden files
    return std::all_of(seg.begin(), seg.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

// Compares whole path components, not characters: with root /srv/www, /srv/www2/a fails because
// "www2" differs from "www". The root itself is not inside. Both paths must already be canonical.
bool inside(const fs::path& root, const fs::path& p) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q)
        if (q == p.end() || *r != *q) return false;
    return q != p.end();
}

HttpResponse text(int status, const char* body) { return {status, "text/plain", body}; }

}  // namespace

StaticFiles::StaticFiles(const std::string& dir, std::size_t maxBytes, Kind kind) : maxBytes_(maxBytes), kind_(kind) {
    std::error_code ec;
    // Resolved here because serve() compares it with resolved file paths. On failure root_ stays
    // empty, which is what ok() reports.
    fs::path root = fs::canonical(dir, ec);
    if (ec || !fs::is_directory(root, ec)) {
        error_ = dir + " is not a directory";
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
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".wasm") return "application/wasm";  // browsers compile it while it streams in only with this type
    if (ext == ".svg") return "image/svg+xml";
    if (ext == ".otf") return "font/otf";
    return "application/octet-stream";
}

bool StaticFiles::acceptsGzip(const std::string& acceptEncoding) {
    std::stringstream in(acceptEncoding);
    std::string item;
    while (std::getline(in, item, ',')) {
        std::string name = item.substr(0, item.find(';'));
        name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); }), name.end());
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name != "gzip" && name != "*") continue;
        // "q=0" refuses it; any other weight accepts.
        auto q = item.find("q=");
        if (q == std::string::npos) return true;
        std::string w = item.substr(q + 2);
        w.erase(std::remove_if(w.begin(), w.end(), [](unsigned char c) { return std::isspace(c); }), w.end());
        // A weight made only of zeros and dots refuses: "0.000" leaves nothing to find, while
        // "0.5" stops at the 5 and accepts.
        if (w.find_first_not_of("0.") != std::string::npos) return true;
    }
    return false;
}

namespace {

// The page's own kinds of file; anything else in its folder (the gzip copies asked for by name, build
// leftovers) is not served.
bool pageType(const fs::path& name) {
    std::string ext = name.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* e : {".html", ".js", ".wasm", ".data", ".png", ".json", ".txt", ".svg", ".otf"})
        if (ext == e) return true;
    return false;
}

// A file that cannot be opened sets failbit without eofbit and gives false; an empty file gives
// true with an empty body.
bool readFile(const fs::path& p, std::string& body) {
    std::ifstream f(p, std::ios::binary);
    body.assign((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return f.good() || f.eof();
}

}  // namespace

// Needs a path that claims() or claimsPage(), matching the kind, has accepted: the prefix is cut
// off by length without being compared.
HttpResponse StaticFiles::serve(const std::string& method, const std::string& path, const std::string& acceptEncoding) const {
    if (method != "GET") return text(405, "only GET\n");
    const bool page = kind_ == Kind::Page;
    if (page && (path == "/" || path == "/play")) {
        HttpResponse r{302, "text/plain", "see /play/\n"};
        r.headers.emplace_back("Location", kPagePrefix);
        return r;
    }
    const std::string prefix = page ? kPagePrefix : kPrefix;
    std::string rel = path.substr(prefix.size());
    if (page && rel.empty()) rel = "index.html";
    fs::path wanted = root_;
    std::stringstream in(rel);
    std::string seg;
    int count = 0;
    // getline yields no last empty segment, so without this test "a/" would be served as "a".
    if (rel.empty() || rel.back() == '/') return text(404, "not found\n");
    while (std::getline(in, seg, '/')) {
        if (!plainSegment(seg) || ++count > 16) return text(403, "refused\n");
        wanted /= seg;
    }
    if (page && !pageType(wanted)) return text(404, "not found\n");
    std::error_code ec;
    const fs::path real = fs::canonical(wanted, ec);  // follows every symlink on the way
    if (ec) return text(404, "not found\n");
    if (!inside(root_, real)) return text(403, "refused\n");
    if (!fs::is_regular_file(real, ec)) return text(404, "not found\n");
    // The gzip copy stands for the file only when it is itself a regular file inside the folder.
    fs::path send = real;
    bool gzip = false;
    if (page && acceptsGzip(acceptEncoding)) {
        // The copy is looked up beside the requested name, not the symlink's target. If it does
        // not qualify, the plain file is sent.
        const fs::path gz = fs::canonical(wanted.string() + ".gz", ec);
        if (!ec && inside(root_, gz) && fs::is_regular_file(gz, ec)) {
            send = gz;
            gzip = true;
        }
    }
    const auto size = fs::file_size(send, ec);
    if (ec) return text(404, "not found\n");
    if (size > maxBytes_) return text(403, "file too large\n");
    std::string body;
    if (!readFile(send, body)) return text(500, "cannot read\n");
    // The file may have grown since its size was taken, so the bytes actually read are checked
    // too.
    if (body.size() > maxBytes_) return text(403, "file too large\n");
    // The type comes from the plain file's name, so a gzip copy of app.wasm still goes out as
    // application/wasm.
    HttpResponse r{200, contentType(real.filename().string()), std::move(body)};
    if (page) {
        // A new build replaces the files under the same names: the browser asks again each time.
        r.headers.emplace_back("Cache-Control", "no-cache");
        // Sent with the plain form too, so a cache keeps the two encodings apart.
        r.headers.emplace_back("Vary", "Accept-Encoding");
        if (gzip) r.headers.emplace_back("Content-Encoding", "gzip");
    }
    return r;
}

}  // namespace rankd
