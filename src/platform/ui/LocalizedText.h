#pragma once
// Sets the Text on its object from a term of the localization table, and again whenever the
// language changes. A missing term shows the term itself (and logs once).

#include <string>

#include "platform/Component.h"

namespace sl {

class LocalizedText : public Component {
public:
    LocalizedText() = default;
    explicit LocalizedText(std::string term) : term_(std::move(term)) {}

    const std::string& GetTerm() const { return term_; }
    // Changes the term and shows it at once.
    void SetTerm(std::string term);
    // Writes the current translation into the Text (or Text3D) on this object.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string term_;
    int listener_ = 0;
};

}  // namespace sl
