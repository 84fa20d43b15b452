#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "RankConfig.h"
#include "RankServer.h"

// A real kelvanto-rankd on an ephemeral loopback port with its own database and a clock the
// test sets by hand.
class RankdFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings before start(): cheap password hashing, no logs, no rate limits.
    rankd::RankConfig config;
    void start();
    // Runs on the test process's PostgreSQL (and Redis) instead of a SQLite file, emptied first.
    void useSharedStores(bool withRedis);
    void restart();

    // Encrypts, posts and decrypts one protocol request.
    nlohmann::json call(const nlohmann::json& request);
    // Posts an already encrypted (or deliberately broken) `content` value.
    nlohmann::json callRaw(const std::string& content);
    // Posts a raw form body and returns the HTTP result.
    httplib::Result postRaw(const std::string& body, const std::string& type = "application/x-www-form-urlencoded");
    nlohmann::json decodeAnswer(const std::string& body);
    std::string encrypt(const nlohmann::json& request);

    // Registers "<name>@kv.test" with password "pass1234" and returns its login key.
    std::string registerPlayer(const std::string& name);
    nlohmann::json upload(const std::string& key, double score, int board = 50001, bool override = false);

    std::atomic<std::int64_t> nowMs{1'700'000'000'000};
    std::filesystem::path dir;
    std::unique_ptr<rankd::RankServer> server;
    std::unique_ptr<httplib::Client> client;
};
