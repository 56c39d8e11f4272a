// Any text through the wallet's expression solver, as the transaction checks
// feed it downloaded condition and cost texts, with host callbacks that
// answer numbers, dictionaries and text. The dictionaries a request hands out
// are the same object at every mention, as the transaction solvers' cached
// wallet is, so std::merge writes into them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/FuzzSupport.h"
#include "wallet/expressions/DefaultExpressionSolver.h"

namespace {

using namespace Orvex::Qbx;

// A solve's dictionary must be one the evaluator would accept from a host.
void CheckDictionary(const BundleDictionary& dictionary) {
    for (const auto& [product, properties] : dictionary.Products()) {
        if (product.empty() || !properties) __builtin_trap();
        for (const auto& [property, value] : properties->Entries()) {
            if (property.empty() || value < 0) __builtin_trap();
        }
    }
}

struct Host {
    BundleDictionary wallet;
    BundleDictionary defaults;

    Host() {
        wallet.Set("gems", "amount", 150);
        wallet.Set("coins", "amount", 5);
        wallet.Set("coins", "level", 2);
        defaults.Set("coins", "amount", 10);
    }

    // By the name's length and the argument count: a number, an unsigned
    // value too large for a Number, text or a dictionary; "none" has none.
    ExpressionValue Answer(const std::string& name, std::size_t argumentCount) const {
        if (name == "_current" || name == "wallet") return wallet;
        if (name == "_default") return defaults;
        if (name == "none") return {};
        switch ((name.size() + argumentCount) % 4) {
            case 0:
                return static_cast<std::int32_t>(name.size());
            case 1:
                return std::uint64_t{1} << 63;
            case 2:
                return std::string("month");
            default:
                return defaults;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = CorvaFuzz::Text(data, size);
    Host host;
    const VariableCallback variables = [&host](const std::string& name) { return host.Answer(name, 0); };
    const FunctionCallback functions = [&host](const std::string& name,
                                               const std::vector<ExpressionValue>& arguments) {
        return host.Answer(name, arguments.size());
    };
    // With the host's callbacks, and without any; the other solves differ
    // only in the kind of value they keep.
    const DefaultExpressionSolver solver;
    const ExpressionValue value = solver.Solve(text, variables, functions);
    if (const auto* dictionary = std::get_if<BundleDictionary>(&value)) CheckDictionary(*dictionary);
    (void)solver.SolveBoolean(text, {}, {});
    return 0;
}
