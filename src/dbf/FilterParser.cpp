/*
 * A recursive-descent parser over the lexer's tokens. parseAny collects Or-separated groups and
 * parseAll collects And-separated primaries, so And binds tighter. parsePrimary reads one
 * parenthesised group or one comparison. A list of one element collapses into that element,
 * keeping the tree flat. Each comparison resolves its operands against the field list: two
 * literals become a constant, and a field with a literal goes to FilterComparison::make. The first
 * refusal returns at once with its message and position.
 */
#include "FilterParser.h"

namespace dbf {

namespace {

// Only ASCII letters fold, so names with accented letters must match their bytes exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

std::unique_ptr<FilterNode> makeList(FilterNode::Kind kind, std::vector<std::unique_ptr<FilterNode>> children)
{
    // "A = 1" alone yields just the comparison node, with no one-child wrapper.
    if (children.size() == 1) return std::move(children.front());
    auto node = std::make_unique<FilterNode>();
    node->kind = kind;
    node->children = std::move(children);
    return node;
}

} // namespace

FilterParser::FilterParser(const std::vector<FilterToken>& tokens, const std::vector<FieldDef>& fields)
    : m_tokens(tokens), m_fields(fields)
{
}

Result FilterParser::parse(std::unique_ptr<FilterNode>& out)
{
    // Reset first, so a refusal returns with out empty. An expression with no tokens is accepted
    // and leaves out empty, which Filter reads as "no condition".
    out.reset();
    m_pos = 0;
    if (peek().kind == FilterTokenKind::End) return Result::ok();
    std::unique_ptr<FilterNode> root;
    if (Result r = parseAny(0, root); !r) return r;
    // parseAny returns only at a Close or the End, so a Close here is a stray ')'.
    if (peek().kind == FilterTokenKind::Close)
        return refuse("unbalanced parenthesis: ')'" + at(peek()) + " closes nothing");
    out = std::move(root);
    return Result::ok();
}

Result FilterParser::parseAny(int depth, std::unique_ptr<FilterNode>& out)
{
    std::vector<std::unique_ptr<FilterNode>> children;
    for (;;) {
        std::unique_ptr<FilterNode> child;
        if (Result r = parseAll(depth, child); !r) return r;
        children.push_back(std::move(child));
        // The Or is consumed before the next group, so a trailing Or reaches parsePrimary as End
        // and gets its own message.
        if (!isKeyword(peek(), "or")) break;
        take();
    }
    out = makeList(FilterNode::Kind::Any, std::move(children));
    return Result::ok();
}

Result FilterParser::parseAll(int depth, std::unique_ptr<FilterNode>& out)
{
    std::vector<std::unique_ptr<FilterNode>> children;
    for (;;) {
        std::unique_ptr<FilterNode> child;
        if (Result r = parsePrimary(depth, child); !r) return r;
        children.push_back(std::move(child));
        const FilterToken& next = peek();
        if (isKeyword(next, "and")) {
            take();
            continue;
        }
        if (isKeyword(next, "xor"))
            return refuse("Xor" + at(next) + " is not supported: there is no exclusive or, use And and Or");
        // Anything else after a condition is refused, for example the second comparison in "A=1
        // B=2".
        if (!isKeyword(next, "or") && next.kind != FilterTokenKind::Close &&
            next.kind != FilterTokenKind::End)
            return refuse("expected And, Or or the end of the condition" + at(next) + ", found " +
                          describe(next));
        break;
    }
    out = makeList(FilterNode::Kind::All, std::move(children));
    return Result::ok();
}

Result FilterParser::parsePrimary(int depth, std::unique_ptr<FilterNode>& out)
{
    const FilterToken& token = peek();
    // Covers "A=1 and": the End follows a conjunction.
    if (token.kind == FilterTokenKind::End && m_pos > 0 && isConjunction(m_tokens[m_pos - 1]))
        return refuse("the expression ends with the conjunction '" + m_tokens[m_pos - 1].text +
                      "': a condition must follow it");
    // Covers "and A=1" and "A=1 and or B=2".
    if (isConjunction(token)) return refuse("a condition is missing before '" + token.text + "'" + at(token));
    if (token.kind != FilterTokenKind::Open) return parseComparison(out);

    take();
    // depth counts open parentheses and bounds the recursion.
    if (depth + 1 > MaxDepth)
        return refuse("parentheses are nested more than " + std::to_string(MaxDepth) + " deep");
    // "()" is refused rather than read as an empty condition.
    if (peek().kind == FilterTokenKind::Close) return refuse("empty parentheses" + at(token));
    if (Result r = parseAny(depth + 1, out); !r) return r;
    // parseAny stopped at a Close or the End, so reaching the End here means the '(' was never
    // closed.
    if (peek().kind != FilterTokenKind::Close)
        return refuse("unbalanced parenthesis: the '('" + at(token) + " is not closed");
    take();
    return Result::ok();
}

Result FilterParser::parseComparison(std::unique_ptr<FilterNode>& out)
{
    Operand left;
    // The left side may also be a literal, since "5 < N" is allowed.
    if (Result r = parseOperand("a field name", left); !r) return r;
    const FilterToken& opToken = peek();
    const auto op = opToken.kind == FilterTokenKind::Operator ? FilterComparison::parseOperator(opToken.text)
                                                              : std::nullopt;
    if (!op)
        return refuse("a comparison operator (= <> < > <= >=) is missing after " + left.shown + at(opToken) +
                      ", found " + describe(opToken));
    take();
    Operand right;
    if (Result r = parseOperand("a value after '" + opToken.text + "'", right); !r) return r;

    auto node = std::make_unique<FilterNode>();
    // Refused here, before either operand is interpreted.
    if (left.field >= 0 && right.field >= 0)
        return refuse("comparing two fields (" + left.shown + " and " + right.shown + ") is not supported");
    // Compared as character text with default options, in both case modes at once. 'a' = 'A' gives
    // false with case counting and true ignoring case.
    if (left.field < 0 && right.field < 0) {
        // Two literals (a field label the user typed by hand becomes one): the answer never changes.
        FilterComparison constant;
        const FieldDef text{"", FieldType::Character, 254, 0};
        if (Result r = FilterComparison::make(text, -1, *op, right.literal, {}, constant); !r) return r;
        node->kind = FilterNode::Kind::Constant;
        node->constant = {constant.test(left.literal, false), constant.test(left.literal, true)};
    } else {
        const bool fieldLeft = left.field >= 0;
        const Operand& field = fieldLeft ? left : right;
        const Operand& literal = fieldLeft ? right : left;
        node->kind = FilterNode::Kind::Comparison;
        // With the field on the right, the operator is flipped: "5 < N" becomes N > 5.
        const FilterOp fieldOp = fieldLeft ? *op : FilterComparison::mirrored(*op);
        if (Result r = FilterComparison::make(m_fields[static_cast<size_t>(field.field)], field.field,
                                              fieldOp, literal.literal, {}, node->comparison);
            !r)
            return r;
    }
    out = std::move(node);
    return Result::ok();
}

Result FilterParser::parseOperand(std::string_view expected, Operand& out)
{
    const FilterToken& token = peek();
    out = Operand{};
    switch (token.kind) {
    case FilterTokenKind::Quoted:
        out.literal = token.text;
        out.shown = "'" + token.text + "'";
        break;
    case FilterTokenKind::Number:
        out.literal = token.text;
        out.shown = token.text;
        break;
    case FilterTokenKind::Bracketed:
        // A bracketed name must name a field; unlike a bare word, it never falls back to a
        // literal.
        out.field = findField(token.text);
        out.shown = "[" + token.text + "]";
        if (out.field < 0) return Result(ErrorCode::NoSuchField, "unknown field " + out.shown + at(token));
        break;
    case FilterTokenKind::Word:
        // Xor and Not are refused with a hint, rather than as unknown fields.
        if (isKeyword(token, "xor"))
            return refuse("Xor" + at(token) + " is not supported: there is no exclusive or, use And and Or");
        if (isKeyword(token, "not")) return refuse("Not" + at(token) + " is not supported: use <> instead");
        if (isConjunction(token))
            return refuse(std::string(expected) + " is missing" + at(token) + ", found '" + token.text + "'");
        out.shown = token.text;
        // A word names a field first. Only when no field matches do true, false, t and f become
        // logical literals, so a field named T wins over the letter. 'y' and 'n' must be quoted.
        out.field = findField(token.text);
        if (out.field < 0) {
            // Bare logical words, when no field carries the name.
            if (isKeyword(token, "true") || isKeyword(token, "false") || isKeyword(token, "t") ||
                isKeyword(token, "f"))
                out.literal = token.text;
            else
                return Result(ErrorCode::NoSuchField, "unknown field '" + token.text + "'" + at(token));
        }
        break;
    default:
        return refuse(std::string(expected) + " is missing" + at(token) + ", found " + describe(token));
    }
    // The token is consumed only on success, so messages point at the offending token.
    take();
    return Result::ok();
}

bool FilterParser::isKeyword(const FilterToken& token, std::string_view keyword) const
{
    // Only Word tokens are keywords, so a quoted 'and' is a literal and a bracketed [and] is a
    // field name.
    return token.kind == FilterTokenKind::Word && equalsIgnoringCase(token.text, keyword);
}

bool FilterParser::isConjunction(const FilterToken& token) const
{
    return isKeyword(token, "and") || isKeyword(token, "or");
}

int FilterParser::findField(std::string_view name) const
{
    // The first case-insensitive match wins when field names repeat.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (equalsIgnoringCase(m_fields[i].name, name)) return static_cast<int>(i);
    return -1;
}

// The End is worded; other tokens appear quoted, and bracketed names keep their brackets.
std::string FilterParser::describe(const FilterToken& token)
{
    switch (token.kind) {
    case FilterTokenKind::End:
        return "the end of the expression";
    case FilterTokenKind::Quoted:
        return "'" + token.text + "'";
    case FilterTokenKind::Bracketed:
        return "[" + token.text + "]";
    default:
        return "'" + token.text + "'";
    }
}

std::string FilterParser::at(const FilterToken& token)
{
    return " at position " + std::to_string(token.position);
}

Result FilterParser::refuse(std::string message)
{
    return Result(ErrorCode::FilterSyntax, std::move(message));
}

} // namespace dbf
