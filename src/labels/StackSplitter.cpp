/*
 * Cuts per-page label lists into documents. Each labelled page opens a document that collects the
 * unlabelled pages after it, and unlabelled pages before any label form one BeforeFirstLabel
 * document.
 */
#include "StackSplitter.h"

namespace labels {

std::vector<StackDocument> StackSplitter::split(const std::vector<QStringList>& labels)
{
    std::vector<StackDocument> documents;
    for (int page = 0; page < int(labels.size()); ++page) {
        const QStringList& numbers = labels[size_t(page)];
        if (!numbers.isEmpty()) {
            StackDocument document;
            document.kind =
                numbers.size() == 1 ? StackDocument::Kind::Labelled : StackDocument::Kind::SeveralLabels;
            document.numbers = numbers;
            documents.push_back(document);
        } else if (documents.empty()) {
            // Example: labels {}, {A}, {}, {B,C} give the page groups [0], [1,2] and [3].
            documents.push_back({StackDocument::Kind::BeforeFirstLabel, {}, {}});
        }
        documents.back().pages.push_back(page);
    }
    return documents;
}

} // namespace labels
