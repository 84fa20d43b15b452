/*
 * Loads images over real HTTP from a loopback server and checks what reaches the callbacks. The
 * server answers on its own thread, while the client makes progress only when a test drives it
 * with wait and poll. Each load reports into an outcome object holding either a bitmap or an error
 * text, and the tests drive until one of them is set. A load lasts no longer than its handle, so
 * tests keep the handle while they wait.
 */
#include "runtime/ImageLoader.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "runtime/ImageCodec.h"
#include "runtime/Log.h"

using rt::BitmapData;
using rt::HttpClient;
using rt::ImageCodec;
using rt::ImageLoader;

namespace {

BitmapData sample() {
    BitmapData b(32, 24, 0xff8fd3ff);         // sky
    b.fillRect({0, 12, 32, 12}, 0xff7ccf5a);  // grass
    return b;
}

// Serves the sample as PNG and JPEG, a text file and nothing else, from its own thread on loopback.
class ImageServer {
public:
    ImageServer() {
        srv.set_keep_alive_max_count(1);  // so stopping never waits for an idle kept-alive connection
        // A failed encoding leaves an empty string here, which the first test asserts against
        // before it requests anything.
        png = ImageCodec::encodePng(sample()).value_or("");
        jpeg = ImageCodec::encodeJpeg(sample(), 90).value_or("");
        // The handlers run on the server's thread and read the strings through this. That needs no
        // lock, as both are filled before the thread starts and stay unchanged afterwards.
        srv.Get("/sky.png", [this](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
        srv.Get("/sky.jpg", [this](const httplib::Request&, httplib::Response& res) { res.set_content(jpeg, "image/jpeg"); });
        srv.Get("/note.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("not pixels", "image/png"); });
        // Binding before the thread starts fixes the port, so url() is usable as soon as the
        // constructor returns.
        port = srv.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { srv.listen_after_bind(); });
        while (!srv.is_running()) std::this_thread::yield();
    }
    // The listening call returns only once the server is stopped, so joining first would block.
    ~ImageServer() {
        srv.stop();
        thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    std::string png, jpeg;
    httplib::Server srv;
    int port = 0;
    std::thread thread;
};

struct Outcome {
    std::shared_ptr<BitmapData> image;
    std::optional<std::string> error;
    bool settled() const { return image || error; }
};

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Log::setQuiet(true); }
    void TearDown() override { rt::Log::setQuiet(false); }
    // The callbacks keep a reference to the outcome, so it must outlive the transfer. The tests
    // declare it before the handle, which is therefore destroyed first.
    HttpClient::TransferHandle load(const std::string& url, Outcome& o) {
        return ImageLoader::loadURL(
            http, url, [&o](std::shared_ptr<BitmapData> b) { o.image = std::move(b); },
            [&o](const std::string& e) { o.error = e; });
    }
    // The frame loop's HTTP phase, until `done` or a generous bound of rounds.
    template <class Pred>
    void drive(Pred done) {
        // The bound turns a load that never settles into a failed assertion instead of a hang.
        for (int i = 0; i < 2000 && !done(); ++i) {
            http.wait(10);
            http.poll();
        }
    }
    // Declared before the client, so it is destroyed after it and still runs while the client goes
    // away.
    ImageServer server;
    HttpClient http;
};

TEST_F(ImageLoaderTest, PngAndJpegArriveAsBitmaps) {
    ASSERT_FALSE(server.png.empty());
    ASSERT_FALSE(server.jpeg.empty());
    for (const char* path : {"/sky.png", "/sky.jpg"}) {
        SCOPED_TRACE(path);
        Outcome o;
        auto h = load(server.url(path), o);
        drive([&] { return o.settled(); });
        ASSERT_TRUE(o.image) << o.error.value_or("");
        EXPECT_EQ(o.image->width(), 32);
        EXPECT_EQ(o.image->height(), 24);
        // Rows 4 and 20 lie well on either side of the border at row 12. The tolerance of 12 below
        // is for JPEG, PNG merely shares it.
        auto sky = o.image->getPixel(4, 4), grass = o.image->getPixel(4, 20);
        EXPECT_NEAR(int(sky >> 16 & 255), 0x8f, 12);
        EXPECT_NEAR(int(sky & 255), 0xff, 12);
        EXPECT_NEAR(int(grass >> 8 & 255), 0xcf, 12);
        EXPECT_LT(int(grass >> 16 & 255), 0x90);
    }
}

TEST_F(ImageLoaderTest, MissingOrUndecodableImagesFail) {
    struct Case {
        std::string path, error;
    };
    // The first path fails on its HTTP status. The second is answered with 200 and an image
    // content type, so only decoding the body can reveal the failure.
    for (const Case& c : {Case{"/gone.png", "HTTP 404"}, Case{"/note.png", "not a PNG or JPEG image"}}) {
        SCOPED_TRACE(c.path);
        Outcome o;
        auto h = load(server.url(c.path), o);
        drive([&] { return o.settled(); });
        EXPECT_FALSE(o.image);
        EXPECT_EQ(o.error.value_or(""), c.error);
    }
}

TEST_F(ImageLoaderTest, ADroppedLoadNeverCallsBack) {
    Outcome dropped, later;
    load(server.url("/sky.png"), dropped);  // handle dropped at once
    auto h = load(server.url("/sky.jpg"), later);
    drive([&] { return later.settled(); });
    ASSERT_TRUE(later.image);
    // The extra rounds give a wrongly surviving transfer the chance to call back before the
    // checks.
    for (int i = 0; i < 5; ++i) http.poll();
    EXPECT_FALSE(dropped.settled());
    EXPECT_FALSE(http.busy());
}

}  // namespace
