/*
 * Compresses and expands whole in-memory strings in the gzip format through zlib. Gzip works in a
 * single pass into a buffer sized beforehand; Gunzip cannot know the size, so it grows its output
 * chunk by chunk.
 */
#include "apps/clients/Gzip.h"

#include <zlib.h>

namespace apps::clients {

namespace {
// Window bits 15 plus 16: the gzip wrapper instead of zlib's.
constexpr int kGzipWindow = 15 + 16;
}  // namespace

std::string Gzip(const std::string& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can complete the
    // stream; the unused tail is cut off below.
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::optional<std::string> Gunzip(const std::string& bytes) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindow) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[16384];
    int code = Z_OK;
    while (code == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        code = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof(chunk) - stream.avail_out);
        if (code == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    // Truncated, damaged or empty input never reaches Z_STREAM_END, so partly expanded bytes are
    // discarded rather than returned.
    if (code != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace apps::clients
