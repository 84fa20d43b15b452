/*
 * Finds the blank line that ends a request head, then splits the text before it into the request
 * line and the headers. parse() keeps no state between calls: while the end has not arrived it
 * leaves the request untouched, and the caller tries again with a longer buffer. On Bad the
 * request may be half filled and only the status counts. The body and the peer's address are left
 * to the caller.
 */
#include "HttpParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace rankd {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The token must be given in lower case, since only the list is lowered. Entries match whole, so
// "closed" does not count as "close".
bool hasToken(std::string_view list, std::string_view token) {
    std::string l = lower(list);
    std::size_t pos = 0;
    while (pos <= l.size()) {
        std::size_t comma = l.find(',', pos);
        if (comma == std::string::npos) comma = l.size();
        if (trim(std::string_view(l).substr(pos, comma - pos)) == token) return true;
        pos = comma + 1;
    }
    return false;
}

HttpParser::Head bad(int status) { return {HttpParser::Result::Bad, 0, status}; }

}  // namespace

HttpParser::Head HttpParser::parse(std::string_view buffer, std::size_t headLimit, HttpRequest& out) {
    // Tolerate blank lines before a request (RFC 9112 2.2).
    std::size_t start = 0;
    while (start < buffer.size() && (buffer[start] == '\r' || buffer[start] == '\n')) ++start;
    // Lines end in CRLF; a bare LF is accepted too.
    std::size_t end = std::string_view::npos;
    std::size_t endLen = 0;
    // end is the line feed of the last header line, and endLen covers it and the blank line. "GET
    // / HTTP/1.1" followed by two CRLFs has end 15 and endLen 3, so the head is 18 bytes.
    for (std::size_t i = start; i < buffer.size(); ++i) {
        if (buffer[i] != '\n') continue;
        if (i + 1 < buffer.size() && buffer[i + 1] == '\n') {
            end = i, endLen = 2;
            break;
        }
        if (i + 2 < buffer.size() && buffer[i + 1] == '\r' && buffer[i + 2] == '\n') {
            end = i, endLen = 3;
            break;
        }
    }
    if (end == std::string_view::npos) {
        if (buffer.size() > headLimit) return bad(431);
        return {};
    }
    // A head that came complete in one read is held to the same limit; blank lines skipped in
    // front do not count.
    if (end + endLen > headLimit + start) return bad(431);
    std::string_view head = buffer.substr(start, end - start);

    std::size_t lineEnd = head.find('\n');
    std::string_view line = trim(head.substr(0, lineEnd));
    std::size_t sp1 = line.find(' ');
    std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp1 == 0 || sp2 == std::string_view::npos || sp2 == sp1 + 1) return bad(400);
    std::string_view version = line.substr(sp2 + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return bad(version.starts_with("HTTP/") ? 505 : 400);
    out.method = std::string(line.substr(0, sp1));
    std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    out.path = std::string(target.substr(0, target.find('?')));
    out.headers.clear();
    bool http10 = version == "HTTP/1.0";
    out.keepAlive = !http10;
    out.expectContinue = false;
    out.contentLength = 0;
    bool sawLength = false;

    std::size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 1;
    while (pos < head.size()) {
        std::size_t nl = head.find('\n', pos);
        if (nl == std::string_view::npos) nl = head.size();
        std::string_view h = head.substr(pos, nl - pos);
        pos = nl + 1;
        if (!h.empty() && h.back() == '\r') h.remove_suffix(1);
        if (h.empty()) continue;
        std::size_t colon = h.find(':');
        // A line that starts with a blank would be a folded continuation of the one before; it is
        // refused, not joined.
        if (colon == std::string_view::npos || colon == 0 || h[0] == ' ' || h[0] == '\t') return bad(400);
        std::string name = lower(h.substr(0, colon));
        if (name.find_first_of(" \t") != std::string::npos) return bad(400);
        std::string_view value = trim(h.substr(colon + 1));
        if (name == "content-length") {
            std::size_t n = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // from_chars takes no sign and reports overflow, and p must reach the end, so "+5",
            // "5, 5" and a number too large for size_t all give 400.
            if (ec != std::errc() || p != value.data() + value.size() || value.empty()) return bad(400);
            // Two different lengths are a request-smuggling attempt, not a request.
            if (sawLength && n != out.contentLength) return bad(400);
            out.contentLength = n;
            sawLength = true;
        } else if (name == "transfer-encoding") {
            return bad(501);
        } else if (name == "connection") {
            if (hasToken(value, "close")) out.keepAlive = false;
            if (http10 && hasToken(value, "keep-alive")) out.keepAlive = true;
        } else if (name == "expect") {
            if (lower(value) != "100-continue") return bad(417);
            // HTTP/1.0 has no interim answers, so there the header is accepted but sets nothing.
            out.expectContinue = !http10;
        }
        out.headers.emplace_back(std::move(name), std::string(value));
    }
    // The count runs from the front of the buffer, skipped blank lines included, so the caller can
    // erase exactly this much.
    return {Result::Done, end + endLen, 0};
}

}  // namespace rankd
