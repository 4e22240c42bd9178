#pragma once

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdio>

namespace k6::test {

// The generator randomised tests draw from. Each test starts it from a fresh seed, named when a
// test that drew from it fails; K6_TEST_SEED=<seed> starts every test from that seed instead, so
// the failing run repeats.
struct SeededRandom {
    quint32 seed = 0;
    bool drawn = false;
    QRandomGenerator generator;
};

inline SeededRandom& RandomState() {
    static SeededRandom state;
    return state;
}

inline QRandomGenerator& Random() {
    RandomState().drawn = true;
    return RandomState().generator;
}

// Registered by the test runner: seeds Random() as each test starts and prints the seed of a
// failed test that drew from it.
class RandomSeedListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        SeededRandom& s = RandomState();
        bool given = false;
        const quint32 fixed = qEnvironmentVariable("K6_TEST_SEED").toUInt(&given);
        s.seed = given ? fixed : QRandomGenerator::system()->generate();
        s.generator.seed(s.seed);
        s.drawn = false;
    }
    void OnTestEnd(const testing::TestInfo& info) override {
        const SeededRandom& s = RandomState();
        if (s.drawn && info.result()->Failed())
            std::printf("%s.%s drew random data from seed %u; K6_TEST_SEED=%u repeats it\n",
                        info.test_suite_name(), info.name(), s.seed, s.seed);
    }
};

}  // namespace k6::test
