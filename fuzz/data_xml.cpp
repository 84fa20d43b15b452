// The configuration and the game list after decryption: XML that must be UTF-8 and whose entries
// fill the shared game state.
#include <pugixml.hpp>

#include "FuzzInput.h"
#include "runtime/Utf8.h"
#include "shell/vo/GameVO.h"
#include "shell/vo/PlayVO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = kvfuzz::text(data, size);
    if (!rt::Utf8::valid(in)) return 0;  // what the loader refuses first
    pugi::xml_document doc;
    if (!doc.load_buffer(in.data(), in.size(), pugi::parse_default, pugi::encoding_utf8) || !doc.document_element())
        return 0;
    shell::GameVO vo;
    vo.readGameList(doc.document_element(), 1);
    for (auto p : doc.document_element().children("play")) (void)shell::PlayVO::parse(p);
    return 0;
}
