#include "app/InstallDir.h"

#include <filesystem>
#include <system_error>

std::string InstallDir::assets() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return "";
    const fs::path dir = self.parent_path().parent_path() / "share" / "kelvanto";
    // The art is what the app cannot start without; its presence marks an install.
    if (!fs::is_directory(dir / "art", ec)) return "";
    return dir.lexically_normal().string();
}
