// Fixed-point arithmetic against the same expressions on raw 64-bit integers.
// Each ZRFloat benchmark sits beside its raw baseline; the goal is at most
// 1.1 times the baseline's time.
//
// The operands keep every chain in range (no wrap, no zero or -1 divisor), so
// the raw baselines are well-defined signed arithmetic and both sides compute
// the same raw values; each benchmark checks that against the other once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "simulation/math/FixedVector2.h"
#include "simulation/math/ZRFloat.h"

namespace {

using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

constexpr std::size_t Count = 4096;

// Factors between 0.9 and 1.1 and addends between 0 and 2, as raw values.
struct Operands {
    std::vector<std::int64_t> factors;
    std::vector<std::int64_t> addends;
};

const Operands& GetOperands() {
    static const Operands operands = [] {
        Operands o;
        std::uint32_t state = 2463534242u;
        auto next = [&state] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        };
        for (std::size_t i = 0; i < Count; ++i) {
            o.factors.push_back(14746 + static_cast<std::int64_t>(next() % 3277));
            o.addends.push_back(static_cast<std::int64_t>(next() % 32768));
        }
        return o;
    }();
    return operands;
}

std::int64_t RawMulAdd(const Operands& o) {
    std::int64_t acc = 16384;
    for (std::size_t i = 0; i < Count; ++i) acc = ((acc * o.factors[i]) >> 14) + o.addends[i];
    return acc;
}

ZRFloat FixedMulAdd(const Operands& o) {
    ZRFloat acc = ZRFloat::One;
    for (std::size_t i = 0; i < Count; ++i) {
        acc = acc * ZRFloat::FromRaw(o.factors[i]) + ZRFloat::FromRaw(o.addends[i]);
    }
    return acc;
}

std::int64_t RawDivide(const Operands& o) {
    std::int64_t acc = 16384;
    for (std::size_t i = 0; i < Count; ++i) acc = ((acc + o.addends[i]) << 14) / o.factors[i];
    return acc;
}

ZRFloat FixedDivide(const Operands& o) {
    ZRFloat acc = ZRFloat::One;
    for (std::size_t i = 0; i < Count; ++i) {
        acc = (acc + ZRFloat::FromRaw(o.addends[i])) / ZRFloat::FromRaw(o.factors[i]);
    }
    return acc;
}

// The shape of a physics update: velocity -= velocity × drag × dt;
// velocity += gravity × dt; position += velocity × dt, then a ratio.
std::int64_t RawMixed(const Operands& o) {
    std::int64_t position = 0;
    std::int64_t velocity = 163840;
    const std::int64_t dt = 328;
    const std::int64_t gravity = -160563;
    for (std::size_t i = 0; i < Count; ++i) {
        const std::int64_t drag = (o.addends[i] * dt) >> 14;
        velocity = velocity - ((velocity * drag) >> 14) + ((gravity * dt) >> 14) + o.addends[i];
        position = position + ((velocity * dt) >> 14);
        position = (position << 14) / o.factors[i];
    }
    return position + velocity;
}

ZRFloat FixedMixed(const Operands& o) {
    ZRFloat position = ZRFloat::Zero;
    ZRFloat velocity = 10;
    const ZRFloat dt = ZRFloat::FromRaw(328);
    const ZRFloat gravity = ZRFloat::FromRaw(-160563);
    for (std::size_t i = 0; i < Count; ++i) {
        const ZRFloat addend = ZRFloat::FromRaw(o.addends[i]);
        const ZRFloat drag = addend * dt;
        velocity = velocity - velocity * drag + gravity * dt + addend;
        position = position + velocity * dt;
        position = position / ZRFloat::FromRaw(o.factors[i]);
    }
    return position + velocity;
}

void CheckSame(std::int64_t raw, ZRFloat fixed, benchmark::State& state) {
    if (raw != fixed.RawValue) state.SkipWithError("the fixed-point chain differs from its raw baseline");
}

template <class F>
void Run(benchmark::State& state, F chain) {
    const Operands& o = GetOperands();
    for (auto _ : state) {
        benchmark::DoNotOptimize(o.factors.data());
        benchmark::DoNotOptimize(o.addends.data());
        auto result = chain(o);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Count));
}

void BM_MulAdd_RawInt64(benchmark::State& state) { Run(state, RawMulAdd); }
void BM_MulAdd_ZRFloat(benchmark::State& state) {
    CheckSame(RawMulAdd(GetOperands()), FixedMulAdd(GetOperands()), state);
    Run(state, FixedMulAdd);
}
void BM_Divide_RawInt64(benchmark::State& state) { Run(state, RawDivide); }
void BM_Divide_ZRFloat(benchmark::State& state) {
    CheckSame(RawDivide(GetOperands()), FixedDivide(GetOperands()), state);
    Run(state, FixedDivide);
}
void BM_Mixed_RawInt64(benchmark::State& state) { Run(state, RawMixed); }
void BM_Mixed_ZRFloat(benchmark::State& state) {
    CheckSame(RawMixed(GetOperands()), FixedMixed(GetOperands()), state);
    Run(state, FixedMixed);
}

// For scale: the vector length and the table sine the physics leans on.
void BM_FixedVector2Magnitude(benchmark::State& state) {
    const Operands& o = GetOperands();
    for (auto _ : state) {
        ZRFloat sum = ZRFloat::Zero;
        for (std::size_t i = 0; i < Count; ++i) {
            sum += FixedVector2(ZRFloat::FromRaw(o.addends[i]), ZRFloat::FromRaw(o.factors[i])).Magnitude();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Count));
}

void BM_ZRFloatSin(benchmark::State& state) {
    const Operands& o = GetOperands();
    for (auto _ : state) {
        ZRFloat sum = ZRFloat::Zero;
        for (std::size_t i = 0; i < Count; ++i) sum += ZRFloat::Sin(ZRFloat::FromRaw(o.factors[i] * 4));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Count));
}

}  // namespace

BENCHMARK(BM_MulAdd_RawInt64);
BENCHMARK(BM_MulAdd_ZRFloat);
BENCHMARK(BM_Divide_RawInt64);
BENCHMARK(BM_Divide_ZRFloat);
BENCHMARK(BM_Mixed_RawInt64);
BENCHMARK(BM_Mixed_ZRFloat);
BENCHMARK(BM_FixedVector2Magnitude);
BENCHMARK(BM_ZRFloatSin);

BENCHMARK_MAIN();
