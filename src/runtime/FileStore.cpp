/*
 * Reads, writes and moves files under three base directories, taking relative names that resolve()
 * turns into paths or refuses with an empty string. A read is queued by read() and done in poll(),
 * which then calls one of its two callbacks; readNow() does the same work at once through the
 * shared readWhole(). write() fills a temporary beside the target and renames it over the old
 * file, so a reader sees either the old bytes or the new ones. Temporaries left by a process that
 * ended midway are swept by removeLeftoverTemporaries(), which recognises them by the name write()
 * gives them.
 */
#include "runtime/FileStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/Log.h"

namespace fs = std::filesystem;

namespace rt {

// One queued read. The caller's handle is what keeps it alive, since the queue holds it weakly.
class FileStore::Read {
public:
    Dir dir;
    std::string rel;
    std::function<void(const std::string&)> ok;
    std::function<void(const std::string&)> fail;
    std::size_t maxBytes = FileStore::MAX_READ_BYTES;
};

struct FileStore::Impl {
    std::string dirs[3];
    // Served front to back by poll(); an entry whose handle is gone is dropped there.
    std::deque<std::weak_ptr<Read>> pending;
    // Called with the temporary's path once it is written and closed; returning false stops
    // write() before the rename.
    WriteHook beforeRename;

    const std::string& base(Dir d) const { return dirs[static_cast<int>(d)]; }
};

namespace {

const char* dirName(FileStore::Dir d) {
    switch (d) {
        case FileStore::Dir::App: return "app";
        case FileStore::Dir::Storage: return "storage";
        case FileStore::Dir::Documents: return "documents";
    }
    return "?";
}

// Call it straight after the failing call, before another one can overwrite errno.
std::string errnoText() { return std::strerror(errno); }

constexpr const char* NO_SUCH_FILE = FileStore::NO_SUCH_FILE;

// Only regular files are read, never past `maxBytes`: a named pipe or device in a file's place would
// block the frame loop, and a huge file would take the memory of the app.
bool readWhole(const std::string& path, std::string& out, std::string& error, std::size_t maxBytes) {
    // O_NONBLOCK matters for the open itself: opening a named pipe for reading would otherwise
    // wait for a writer. The checks below use the descriptor rather than the path, so they
    // describe the very file that is then read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? std::string(NO_SUCH_FILE) : errnoText();
        return false;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errnoText();
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "is a directory";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        error = "too large (" + std::to_string(st.st_size) + " bytes, at most " + std::to_string(maxBytes) + ")";
        return false;
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal arrived before any byte was read; nothing is lost by trying again.
            if (errno == EINTR) continue;
            error = "read error: " + errnoText();
            return false;
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {  // grew while read
            error = "too large (at most " + std::to_string(maxBytes) + " bytes)";
            return false;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

// A temporary of write(): "<name>.tmp-<pid>-<n>".
bool isTemporaryName(const std::string& name, long& pid) {
    // For "save.json.tmp-4711-3" the marker is found at 9, the digits start at 14, pid becomes
    // 4711, and the second number must run to the end of the name. A name that starts with the
    // marker is refused, as write() always has a file name before it.
    auto at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return false;
    const char* p = name.c_str() + at + 5;
    char* end = nullptr;
    pid = std::strtol(p, &end, 10);
    if (end == p || *end != '-') return false;
    p = end + 1;
    std::strtol(p, &end, 10);
    return end != p && *end == '\0';
}

// write() may take fewer bytes than offered, so this goes on from where it stopped. On false,
// errno still holds the cause for the caller.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileStore::FileStore(std::string appDir, std::string storageDir, std::string documentsDir)
    : impl_(std::make_unique<Impl>()) {
    // The slots must follow the numeric order of Dir, because base() indexes them by casting the
    // enum.
    impl_->dirs[0] = appDir.empty() ? defaultDir(Dir::App) : std::move(appDir);
    impl_->dirs[1] = storageDir.empty() ? defaultDir(Dir::Storage) : std::move(storageDir);
    impl_->dirs[2] = documentsDir.empty() ? defaultDir(Dir::Documents) : std::move(documentsDir);
}

std::string FileStore::defaultDir(Dir d) {
    if (d == Dir::App) {
#ifdef KV_DEFAULT_ASSET_DIR
        return KV_DEFAULT_ASSET_DIR;
#else
        return ".";
#endif
    }
    std::string data;
    // A relative XDG_DATA_HOME is ignored, as the XDG specification asks, and HOME is tried next.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') {
        data = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        data = std::string(h) + "/.local/share";
    } else {
        data = "/tmp";
    }
    return data + "/kelvanto/" + (d == Dir::Storage ? "storage" : "documents");
}

const std::string& FileStore::directory(Dir d) const { return impl_->base(d); }

FileStore::~FileStore() = default;

// Returns an empty string for every refusal, which callers must test before using the path. The
// name is checked first as text, then against the real location on disk.
std::string FileStore::resolve(Dir d, const std::string& rel) const {
    const std::string& b = impl_->base(d);
    if (b.empty() || rel.empty() || rel.find('\0') != std::string::npos || rel.find('\\') != std::string::npos)
        return {};
    fs::path p(rel);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return {};
    // Refused even where it would cancel out, as in "a/../b".
    for (const auto& part : p)
        if (part == "..") return {};
    if (p.filename().empty() || p.filename() == ".") return {};  // names a directory, not a file
    fs::path full = fs::path(b) / p.lexically_normal();
    // A symbolic link inside the directory must not lead out of it either.
    std::error_code ec;
    // The weak form accepts parts that do not exist yet, so a file about to be written for the
    // first time still resolves.
    fs::path realBase = fs::weakly_canonical(b, ec);
    if (ec) return {};
    if (!realBase.has_filename()) realBase = realBase.parent_path();  // trailing separator
    fs::path realFull = fs::weakly_canonical(full, ec);
    if (ec) return {};
    // Compared part by part, not as text: with base "/data/app", the path "/data/app2/x" stops at
    // "app" against "app2" and is refused, though the plain string prefix would match.
    auto [bEnd, fIt] = std::mismatch(realBase.begin(), realBase.end(), realFull.begin(), realFull.end());
    if (bEnd != realBase.end()) return {};
    return full.string();
}

// Only queues the request; no file is touched and no callback runs before poll(). The caller must
// keep the returned handle until then, or the read is cancelled.
FileStore::ReadHandle FileStore::read(Dir d, const std::string& rel, std::function<void(const std::string&)> ok,
                                      std::function<void(const std::string&)> fail, std::size_t maxBytes) {
    auto r = std::make_shared<Read>();
    r->maxBytes = maxBytes;
    r->dir = d;
    r->rel = rel;
    r->ok = std::move(ok);
    r->fail = std::move(fail);
    impl_->pending.push_back(r);
    return r;
}

void FileStore::poll() {
    // Reads started by a callback wait for the next poll, so one poll always ends.
    size_t n = impl_->pending.size();
    // The emptiness test covers a callback that itself calls poll() and so takes entries counted
    // in n.
    for (size_t i = 0; i < n && !impl_->pending.empty(); ++i) {
        // The strong reference keeps the request and its callbacks alive even if a callback drops
        // the caller's handle.
        auto r = impl_->pending.front().lock();
        impl_->pending.pop_front();
        if (!r) continue;  // the caller dropped its handle: cancelled
        std::string path = resolve(r->dir, r->rel);
        std::string bytes, error;
        bool good = false;
        // A missing file keeps the bare NO_SUCH_FILE text, so a fail callback can compare against
        // it; the other errors gain the path and are logged.
        if (path.empty())
            error = "path refused: " + r->rel;
        else if (readWhole(path, bytes, error, r->maxBytes))
            good = true;
        else if (error != NO_SUCH_FILE)
            error = "cannot read " + std::string(dirName(r->dir)) + "/" + r->rel + ": " + error;
        if (good) {
            if (r->ok) r->ok(bytes);
        } else {
            // A missing file is an answer (a first start has no save), not a fault.
            if (error != NO_SUCH_FILE) Log::print("FileStore: " + error);
            if (r->fail) r->fail(error);
        }
    }
}

void FileStore::setBeforeRenameHook(WriteHook hook) { impl_->beforeRename = std::move(hook); }

bool FileStore::write(Dir d, const std::string& rel, const std::string& bytes, std::string* error, bool ownerOnly) {
    auto failWith = [&](const std::string& msg) {
        Log::print("FileStore: " + msg);
        if (error) *error = msg;
        return false;
    };
    const std::string where = std::string(dirName(d)) + "/" + rel;
    if (d == Dir::App) return failWith("the app directory is read-only: " + where);
    std::string path = resolve(d, rel);
    if (path.empty()) return failWith("path refused: " + rel);
    fs::path target(path);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return failWith("cannot create the folder of " + where + ": " + ec.message());

    // A unique temporary beside the target, so the rename is atomic and a killed write leaves the
    // old file whole (the leftover temporary is never read).
    static std::atomic<unsigned> counter{0};
    // The pid separates processes and the counter separates writes within one. O_EXCL then makes
    // the open fail rather than reuse an existing file.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0644);
    if (fd < 0) return failWith("cannot write " + where + ": " + errnoText());
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name on incomplete contents.
    bool okWrite = writeAll(fd, bytes) && ::fsync(fd) == 0;
    std::string writeErr = okWrite ? "" : errnoText();
    // A close error counts only if all went well so far, so the first cause is the one reported.
    if (::close(fd) != 0 && okWrite) {
        okWrite = false;
        writeErr = errnoText();
    }
    if (!okWrite) {
        ::unlink(tmp.c_str());
        return failWith("cannot write " + where + ": " + writeErr);
    }
    // The temporary stays in place here, just as after a killed process.
    if (impl_->beforeRename && !impl_->beforeRename(tmp)) return failWith("write interrupted: " + where);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // Taken before unlink, which may change errno.
        std::string e = errnoText();
        ::unlink(tmp.c_str());
        return failWith("cannot replace " + where + ": " + e);
    }
    // Make the rename itself durable.
    int dfd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or sync the folder does not fail the write, as the new file is already in
    // place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool FileStore::exists(Dir d, const std::string& rel) const {
    std::string path = resolve(d, rel);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// False also when the file is missing, refused or not a regular file, so true means something was
// deleted.
bool FileStore::remove(Dir d, const std::string& rel) {
    if (d == Dir::App) return false;
    std::string path = resolve(d, rel);
    if (path.empty()) return false;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    return fs::remove(path, ec);
}

bool FileStore::moveAside(Dir d, const std::string& rel, const std::string& to, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (d == Dir::App) return fail("the install directory is read-only");
    const std::string from = resolve(d, rel), dest = resolve(d, to);
    if (from.empty() || dest.empty()) return fail("path refused");
    std::error_code ec;
    // Checked before the older copy is deleted, so a missing source leaves that copy untouched.
    // symlink_status looks at a link itself, so a dangling one counts as present.
    if (!fs::exists(fs::symlink_status(from, ec))) return fail(NO_SUCH_FILE);
    // The older copy goes, whatever it is, so the rename cannot be refused for its kind.
    if (fs::exists(fs::symlink_status(dest, ec))) fs::remove_all(dest, ec);
    fs::rename(from, dest, ec);
    if (ec) return fail(ec.message());
    return true;
}

// Blocks until the file is read and logs nothing. An empty result can be an empty file or a
// failure; only `ok` tells them apart.
std::string FileStore::readNow(Dir d, const std::string& rel, bool* ok, std::size_t maxBytes) const {
    std::string path = resolve(d, rel);
    std::string bytes, error;
    bool good = !path.empty() && readWhole(path, bytes, error, maxBytes);
    if (ok) *ok = good;
    return good ? bytes : std::string();
}

int FileStore::removeLeftoverTemporaries(Dir d, const std::string& relFolder) {
    if (d == Dir::App) return 0;
    const std::string& b = impl_->base(d);
    if (b.empty()) return 0;
    // resolve() wants a file name, so a dummy "x" is added and cut off again: "saves" is checked
    // as "saves/x" and gives the folder. A refused name gives an empty root, and nothing is swept.
    fs::path root = relFolder.empty() ? fs::path(b) : fs::path(resolve(d, relFolder + "/x")).parent_path();
    if (root.empty()) return 0;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return 0;
    int removed = 0;
    // Symbolic links are not followed: only the app's own folders are swept.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        long pid = 0;
        if (!it->is_regular_file(ec) || !isTemporaryName(it->path().filename().string(), pid)) continue;
        // A temporary of a process still running (another instance writing now) stays.
        if (pid == static_cast<long>(::getpid()) || (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0)) continue;
        // Kept apart from ec, which the loop condition tests, so one file that cannot be deleted
        // does not end the sweep.
        std::error_code rm;
        if (fs::remove(it->path(), rm)) {
            ++removed;
            Log::print("FileStore: removed the left-over temporary " + it->path().string());
        }
    }
    return removed;
}

}  // namespace rt
