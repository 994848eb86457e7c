#pragma once
// A stream whose every line goes to the page (console and a page variable), for the game's
// trace in the browser.
#include "platform/web/page.h"

#include <ostream>
#include <streambuf>
#include <string>

namespace lm::web {

class PageLines final : public std::streambuf {
  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (traits_type::to_char_type(c) == '\n') {
            trace_line(line_);
            line_.clear();
        } else {
            line_.push_back(traits_type::to_char_type(c));
        }
        return c;
    }

  private:
    std::string line_;
};

class PageTraceStream final : public std::ostream {
  public:
    PageTraceStream() : std::ostream(&lines_) {}

  private:
    PageLines lines_;
};

} // namespace lm::web
