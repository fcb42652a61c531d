#pragma once

#include "data/RuleHost.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <vector>

// A rule host that records every message and question and answers questions from a script; a
// question nobody scripted fails the test.
class ScriptedRuleHost : public data::RuleHost
{
public:
    struct Shown
    {
        QString caption;
        QString text;
        bool question = false;
    };

    void message(const QString& caption, const QString& text) override
    {
        shown.push_back({caption, text, false});
    }
    bool ask(const QString& caption, const QString& text) override
    {
        shown.push_back({caption, text, true});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<Shown> shown;
    std::deque<bool> answers;
};

// A dialog as the rules see it: whether it is showing and what they last set in it.
struct FakeDialog
{
    bool showing = true;
    std::vector<int64_t> counters;
    std::vector<QString> meanings;
    std::map<data::DetailKind, int64_t> details;
    std::optional<bool> editable;
    std::optional<bool> modifyButtons;

    data::DialogHooks hooks()
    {
        data::DialogHooks h;
        h.isShowing = [this] { return showing; };
        h.setRecordCounter = [this](int64_t n) { counters.push_back(n); };
        h.setMeaningLabel = [this](const QString& text) { meanings.push_back(text); };
        h.setDetailCounter = [this](data::DetailKind kind, int64_t n) { details[kind] = n; };
        h.setEditable = [this](bool on) { editable = on; };
        h.setModifyButtonsEnabled = [this](bool on) { modifyButtons = on; };
        return h;
    }
};
