#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace rt {

// Files of the app: App is the install (asset) directory, read-only; Storage is the app's private
// storage; Documents is the user's documents directory. Relative paths only: a path that leaves its
// directory is refused. Reads are asynchronous and report between frames; writes are immediate and
// atomic (temporary file, then rename).
class FileStore {
public:
    enum class Dir { App, Storage, Documents };
    // The failure text of a read whose file is not there.
    static constexpr const char* NO_SUCH_FILE = "no such file";
    // Keep the handle while waiting: dropping it cancels the read, and it never calls back then.
    class Read;
    using ReadHandle = std::shared_ptr<Read>;

    FileStore(std::string appDir, std::string storageDir, std::string documentsDir);
    ~FileStore();
    std::string resolve(Dir d, const std::string& rel) const;  // "" when refused
    // Files are read whole: only regular files, and none larger than maxBytes (a failure naming why).
    static constexpr std::size_t MAX_READ_BYTES = 64u << 20;
    ReadHandle read(Dir d, const std::string& rel, std::function<void(const std::string& bytes)> ok,
                    std::function<void(const std::string& error)> fail, std::size_t maxBytes = MAX_READ_BYTES);
    // ownerOnly: the file is readable and writable by its owner alone (secrets such as login keys).
    bool write(Dir d, const std::string& rel, const std::string& bytes, std::string* error = nullptr,
               bool ownerOnly = false);
    bool exists(Dir d, const std::string& rel) const;
    bool remove(Dir d, const std::string& rel);
    // Renames whatever is at rel (a file of any kind, also a folder in a file's place) to `to`,
    // replacing what was there; false (and why) when there is nothing to move or it fails.
    bool moveAside(Dir d, const std::string& rel, const std::string& to, std::string* error = nullptr);
    std::string readNow(Dir d, const std::string& rel, bool* ok = nullptr,
                        std::size_t maxBytes = MAX_READ_BYTES) const;  // tools and tests
    // Removes the temporaries that writes killed before their rename left under relFolder ("" for
    // the whole directory), except those of processes still running; returns how many.
    int removeLeftoverTemporaries(Dir d, const std::string& relFolder = "");
    // Tests: runs after the temporary file is complete and before the rename; returning false
    // stops the write there, as a killed process would (the temporary stays behind).
    using WriteHook = std::function<bool(const std::string& tempPath)>;
    void setBeforeRenameHook(WriteHook hook);
    // Defaults for empty directories: $XDG_DATA_HOME/kelvanto/{storage,documents}
    // ($HOME/.local/share when XDG_DATA_HOME is unset); the app directory defaults to the build's assets.
    static std::string defaultDir(Dir d);
    const std::string& directory(Dir d) const;

    void poll();  // runtime loop: deliver finished reads, in the order they were started

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
