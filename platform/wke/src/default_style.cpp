/*
 * Holds the built-in CSS as one string constant, with no code that runs. The header has to be
 * included here: a const at namespace scope is local to its source file unless an extern
 * declaration comes first, and other files would then fail to link.
 */
#include "default_style.h"

namespace wke {

// Among rules of equal weight the later one wins, so order matters. The 40px side margins of
// blockquote and figure must follow the "margin: 1em 0" rule, which would otherwise set them back
// to 0. Margins in em follow the element's own font size: in a 14px body an h1 is 28px, and its
// 0.67em margin is about 19px.
const char kDefaultStyle[] = R"css(
html, body, div, p, address, blockquote, center, dl, dd, dt, fieldset, form, h1, h2, h3, h4, h5, h6,
header, footer, main, nav, section, article, aside, ol, ul, menu, dir, pre, hr, figure, figcaption {
  display: block;
}
head, script, style, title, meta, link, template { display: none; }
html { background-color: white; color: black; }
body { margin: 8px; line-height: 1.4; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 0.83em 0; font-weight: bold; }
h4 { margin: 1.12em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.5em 0; font-weight: bold; }
h6 { font-size: 0.75em; margin: 1.67em 0; font-weight: bold; }
p, blockquote, dl, figure { margin: 1em 0; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
ul, ol, menu, dir { margin: 1em 0; padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; margin: 0; }
ol ol, ul ol { margin: 0; }
li { display: list-item; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
a:link { color: #0645ad; text-decoration: underline; }
center { text-align: center; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; margin: 1em 0; }
hr { border-top: 1px solid #c0c0c0; margin: 0.5em 0; height: 0; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
)css";

}  // namespace wke
