// datacrypt: the app's encrypted data files (Base64 of AES-CBC, docs/cipher.md) from plain sources,
// and back. The key comes from $KV_PRIVATE_KET (or --key-env VAR); it is never printed.
//
//   datacrypt encrypt --in config.xml --out lib1/c.config
//   datacrypt decrypt --in lib1/data/data.word [--out games.xml]
//   options: --type aes|des (default aes), --key-env VAR (default KV_PRIVATE_KET)
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "runtime/Cipher.h"

namespace {

int usage() {
    std::cerr << "usage: datacrypt encrypt|decrypt --in FILE [--out FILE] [--type aes|des] [--key-env VAR]\n"
                 "The key string is read from the environment variable (default KV_PRIVATE_KET).\n";
    return 2;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

// Written next to the target and renamed over it, so a build never leaves half a file.
bool writeFile(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    fs::path tmp = p;
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f << bytes;
        if (!f.flush()) return false;
    }
    fs::rename(tmp, p, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string cmd = argv[1], in, out, type = "aes", keyEnv = "KV_PRIVATE_KET";
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        std::string v = argv[++i];
        if (a == "--in") in = v;
        else if (a == "--out") out = v;
        else if (a == "--type") type = v;
        else if (a == "--key-env") keyEnv = v;
        else return usage();
    }
    if ((cmd != "encrypt" && cmd != "decrypt") || in.empty()) return usage();
    const char* key = std::getenv(keyEnv.c_str());
    if (!key || !*key) {
        std::cerr << "datacrypt: the key variable " << keyEnv << " is not set\n";
        return 2;
    }
    std::string text;
    if (!readFile(in, text)) {
        std::cerr << "datacrypt: cannot read " << in << "\n";
        return 1;
    }
    auto algo = type == "aes" ? rt::Cipher::Algo::AES : rt::Cipher::Algo::DES;
    auto result = cmd == "encrypt" ? rt::Cipher::encrypt(algo, text, key) : rt::Cipher::decrypt(algo, text, key);
    if (!result) {
        std::cerr << "datacrypt: " << in << (cmd == "encrypt" ? ": encryption failed\n" : ": not decryptable under this key\n");
        return 1;
    }
    if (out.empty()) {
        std::cout << *result;
        return 0;
    }
    if (!writeFile(out, *result)) {
        std::cerr << "datacrypt: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
