#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "wallet/expressions/QbxToken.h"

namespace Orvex::Qbx {

class ParserRuleContext;

// A node of a parse tree: a token leaf or a rule node. The parent owns its
// children; `Parent` is a plain back pointer, null at the root.
class ParseTree {
public:
    ParseTree(const ParseTree&) = delete;
    ParseTree& operator=(const ParseTree&) = delete;
    virtual ~ParseTree() = default;

    [[nodiscard]] ParserRuleContext* Parent() const noexcept { return parent_; }
    // A token leaf (TerminalNode), else a rule node (ParserRuleContext).
    [[nodiscard]] bool IsTerminal() const noexcept { return terminal_; }
    // The matched characters of every token below, joined without blanks.
    [[nodiscard]] virtual std::string GetText() const = 0;

protected:
    explicit ParseTree(bool terminal) noexcept : terminal_(terminal) {}

private:
    friend class ParserRuleContext;
    ParserRuleContext* parent_ = nullptr;
    bool terminal_ = false;
};

// A token leaf.
class TerminalNode final : public ParseTree {
public:
    explicit TerminalNode(Token symbol) : ParseTree(true), symbol_(std::move(symbol)) {}

    [[nodiscard]] const Token& Symbol() const noexcept { return symbol_; }
    [[nodiscard]] std::string GetText() const override { return symbol_.Text; }

private:
    Token symbol_;
};

// A rule node: its children in input order, its first and last token and the
// index of its rule in the grammar. The node classes of qbxParser add only
// accessors that find children by kind.
class ParserRuleContext : public ParseTree {
public:
    ParserRuleContext() noexcept : ParseTree(false) {}
    // Children are freed one at a time from a work list, so tearing down a
    // deep tree does not recurse.
    ~ParserRuleContext() override;

    [[nodiscard]] virtual std::size_t RuleIndex() const noexcept = 0;

    [[nodiscard]] const std::vector<std::unique_ptr<ParseTree>>& Children() const noexcept {
        return children_;
    }
    // The first token matched, and the last (null before any was matched).
    [[nodiscard]] const Token* Start() const noexcept { return start_; }
    [[nodiscard]] const Token* Stop() const noexcept { return stop_; }
    [[nodiscard]] std::string GetText() const override;

    // Building, for the parser: the child is appended and its parent set; a
    // token child also moves `Stop` (and `Start` when it is the first).
    TerminalNode& AddToken(Token token);
    template <class TContext>
    TContext& AddContext(std::unique_ptr<TContext> child) {
        TContext& added = *child;
        AdoptContext(std::move(child));
        return added;
    }

protected:
    // The i-th child token of a type, the i-th child rule node of a class
    // (told by its TContext::Index, the rule's index).
    [[nodiscard]] const TerminalNode* GetToken(int type, std::size_t i) const noexcept;
    template <class TContext>
    [[nodiscard]] TContext* GetRuleContext(std::size_t i) const noexcept {
        for (const auto& child : children_) {
            if (child->IsTerminal()) continue;
            auto* context = static_cast<ParserRuleContext*>(child.get());
            if (context->RuleIndex() != TContext::Index) continue;
            if (i == 0) return static_cast<TContext*>(context);
            --i;
        }
        return nullptr;
    }

private:
    void AdoptContext(std::unique_ptr<ParserRuleContext> child);

    std::vector<std::unique_ptr<ParseTree>> children_;
    const Token* start_ = nullptr;
    const Token* stop_ = nullptr;
};

}  // namespace Orvex::Qbx
