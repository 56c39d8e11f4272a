/*
 * Builds, searches and tears down the rule nodes of a parse tree. Adding a child hands over its
 * ownership, sets its back pointer and updates the parent's first and last token at that moment,
 * so a subtree has to be complete before it is adopted.
 */
#include "wallet/expressions/QbxParseTree.h"

namespace Orvex::Qbx {

ParserRuleContext::~ParserRuleContext() {
    std::vector<std::unique_ptr<ParseTree>> pending = std::move(children_);
    while (!pending.empty()) {
        std::unique_ptr<ParseTree> node = std::move(pending.back());
        pending.pop_back();
        if (!node->IsTerminal()) {
            // Emptying the node's list here means its own destructor, run at the end of this pass,
            // finds no children to free.
            auto* context = static_cast<ParserRuleContext*>(node.get());
            for (auto& child : context->children_) pending.push_back(std::move(child));
            context->children_.clear();
        }
    }
}

std::string ParserRuleContext::GetText() const {
    std::string text;
    for (const auto& child : children_) text += child->GetText();
    return text;
}

TerminalNode& ParserRuleContext::AddToken(Token token) {
    auto leaf = std::make_unique<TerminalNode>(std::move(token));
    // Taken before the move: the leaf keeps its heap address, so `start_` and `stop_` stay valid
    // while `children_` grows.
    TerminalNode& added = *leaf;
    leaf->parent_ = this;
    if (start_ == nullptr) start_ = &added.Symbol();
    stop_ = &added.Symbol();
    children_.push_back(std::move(leaf));
    return added;
}

void ParserRuleContext::AdoptContext(std::unique_ptr<ParserRuleContext> child) {
    child->parent_ = this;
    if (start_ == nullptr) start_ = child->start_;
    if (child->stop_ != nullptr) stop_ = child->stop_;
    children_.push_back(std::move(child));
}

const TerminalNode* ParserRuleContext::GetToken(int type, std::size_t i) const noexcept {
    for (const auto& child : children_) {
        if (!child->IsTerminal()) continue;
        const auto* leaf = static_cast<const TerminalNode*>(child.get());
        if (leaf->Symbol().Type != type) continue;
        if (i == 0) return leaf;
        --i;
    }
    return nullptr;
}

}  // namespace Orvex::Qbx
