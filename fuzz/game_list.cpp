// The game list as the app reads it: the encrypted file decrypted with the data key (AES, CBC),
// checked and parsed as XML, its entries read into the shared game state. The first byte chooses
// what the rest is: 0 the file's bytes themselves (the decryption's own checks), otherwise a
// plaintext encrypted first with the same key, so the parser behind the decryption gets fuzzed too.
#include <pugixml.hpp>

#include "FuzzInput.h"
#include "runtime/Cipher.h"
#include "runtime/Log.h"
#include "shell/GameConst.h"
#include "shell/kest/myTools/LoadWord.h"
#include "shell/kest/myTools/LoadXML.h"
#include "shell/vo/GameVO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const bool quiet = [] {
        rt::Log::setQuiet(true);
        return true;
    }();
    (void)quiet;
    const std::string& key = shell::GameConst::PRIVATE_KET();
    std::string file = kvfuzz::text(data + 1, size - 1);
    if (data[0] != 0) {
        auto sealed = rt::Cipher::encrypt(rt::Cipher::Algo::AES, file, key, "cbc");
        if (!sealed) return 0;
        file = *sealed;
    }
    auto plain = shell::LoadWord::decode(file, key, "aes", "cbc");
    if (!plain) return 0;
    if (data[0] != 0 && *plain != kvfuzz::text(data + 1, size - 1)) kvfuzz::broken();  // sealed, it opens to itself
    pugi::xml_document doc;
    if (!shell::LoadXML::parse(*plain, doc)) return 0;
    shell::GameVO vo;
    vo.readGameList(doc.document_element(), shell::GameConst::GAME_TYPE);
    return 0;
}
