// The quote cell's text and colour rules, one quote at a time, without a
// window: every field binding, the "--" rules, the colour writes and their
// order, the level and one-tick bindings and the attribute readers.
#include "controls/QuoteCellText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace quote_colour;

// A snapshot whose double field n holds 1000 + n + 0.25, so every binding
// shows its own number; the previous settlement price is 1006.25 and the
// day's change 1041.25 (a rise). Levels are added by the cases.
quote::StkDataRq Snapshot() {
  quote::StkDataRq q;
  // Reflection fills the doubles by field number, so a binding that reads the wrong field shows
  // the wrong number: field 5 gives 1005.25, field 22 gives 1022.25. Fields of other types keep
  // their defaults.
  const google::protobuf::Descriptor *d = q.GetDescriptor();
  for (int i = 0; i < d->field_count(); ++i) {
    const google::protobuf::FieldDescriptor *f = d->field(i);
    if (f->type() == google::protobuf::FieldDescriptor::TYPE_DOUBLE)
      q.GetReflection()->SetDouble(&q, f, 1000 + f->number() + 0.25);
  }
  // The blank matters: binding 4 shows what follows it, here 09:30:15.
  q.set_datetimestamp("2021-01-04 09:30:15");
  return q;
}

void SetField(quote::StkDataRq *q, int number, double value) {
  // `number` must belong to a double field of the message; FindFieldByNumber returns null for an
  // unknown one, which SetDouble cannot take.
  q->GetReflection()->SetDouble(q, q->GetDescriptor()->FindFieldByNumber(number), value);
}

// Bids fall from 3500 and asks rise from 3501, one per level; volumes rise from 10 and from 20.
// Level 1, counted from 0, is thus 3499 with 11 on the bid side and 3502 with 21 on the ask side.
void AddLevels(quote::StkDataRq *q, int bids, int asks) {
  for (int i = 0; i < bids; ++i) {
    quote::ApplyPrice *level = q->add_applebuy();
    level->set_price(3500 - i);
    level->set_volume(10 + i);
  }
  for (int i = 0; i < asks; ++i) {
    quote::ApplyPrice *level = q->add_applesell();
    level->set_price(3501 + i);
    level->set_volume(20 + i);
  }
}

// A colour write held by value, so that it compares by its text and not by the address of a colour
// constant.
struct Write {
  std::wstring colour;
  bool afterText;
  bool operator==(const Write &o) const { return colour == o.colour && afterText == o.afterText; }
};
// Lets gtest print a failed comparison legibly. Copying character by character is enough for
// colour texts in plain ASCII.
std::ostream &operator<<(std::ostream &os, const Write &w) {
  return os << std::string(w.colour.begin(), w.colour.end()) << (w.afterText ? " after" : " before");
}

std::vector<Write> Writes(const QuoteCellUpdate &u) {
  std::vector<Write> out;
  // A null colour marks an unused slot in the update. The others keep their order, which counts
  // because a later write replaces an earlier one.
  for (const QuoteColourWrite &w : u.colours)
    if (w.colour != nullptr) out.push_back({w.colour, w.afterText});
  return out;
}

const Write B(const wchar_t *c) { return {c, false}; }  // written before the text is built
const Write A(const wchar_t *c) { return {c, true}; }   // written after it

// One row of the tables: `shown` is the text on the cell before the quote, and `text`, `writes`
// and `changed` are what the formatter must answer. An empty `change` leaves the snapshot as it
// is.
struct Case {
  std::string name;
  QuoteCellBinding binding;
  std::function<void(quote::StkDataRq *)> change;  // applied to Snapshot()
  std::wstring shown;
  std::wstring text;
  std::vector<Write> writes;
  bool changed;
};

// The defaults follow the colour and ask for two decimals; what is not set here keeps the
// binding's own defaults.
QuoteCellBinding Bind(int qbind, bool follow = true, int tksize = 2) {
  QuoteCellBinding b;
  b.qbind = qbind;
  b.followColour = follow;
  b.tksize = tksize;
  return b;
}

auto Zero(int number) {
  // Captures the number by value, since the function runs long after Zero has returned.
  return [number](quote::StkDataRq *q) { SetField(q, number, 0); };
}

void Check(const Case &c) {
  SCOPED_TRACE(c.name);
  // A new snapshot for each case, so no change carries over to the next.
  quote::StkDataRq q = Snapshot();
  if (c.change) c.change(&q);
  const QuoteCellUpdate u = FormatQuoteCell(c.binding, q, c.shown);
  EXPECT_EQ(u.text, c.text);
  EXPECT_EQ(Writes(u), c.writes);
  EXPECT_EQ(u.changed, c.changed);
  // The tables hold valid level parts throughout; invalid ones have a test of their own.
  EXPECT_FALSE(u.invalidPart);
}

TEST(QuoteCellText, EveryBindingGivesItsTextAndColourWrites) {
  // Field 41, the day's change, decides the base colour: above 0 gives kRise, 0 gives kFlat, and
  // -3 gives kFall.
  const auto fall = [](quote::StkDataRq *q) { SetField(q, 41, -3); };
  // Bindings 8, 10 and 11 compare the price with the settlement in field 6 instead: 1008.25
  // against 1006.25 is kRise, 1000 is kFall. A price of 0 shows "--" but still counts as below.
  // Binding 16 compares texts: 1234.6 becomes 1235, which differs from a shown 1234 and gives
  // kVolumeChanged, while a shown 1235 gives the base colour.
  std::vector<Case> cases = {
      {"4 time of day", Bind(4), nullptr, L"--", L"09:30:15", {}, true},
      {"4 without a blank", Bind(4), [](quote::StkDataRq *q) { q->set_datetimestamp("093015"); }, L"", L"093015", {},
       true},
      {"4 empty", Bind(4), [](quote::StkDataRq *q) { q->clear_datetimestamp(); }, L"", L"--:--:--", {}, true},
      {"5 base colour", Bind(5), nullptr, L"", L"1005.25", {B(kRise)}, true},
      {"5 at 0", Bind(5), Zero(5), L"1005.25", L"--", {B(kRise)}, false},
      {"5 not followed", Bind(5, false), nullptr, L"", L"1005.25", {}, true},
      {"6 falling day", Bind(6), fall, L"1006.25", L"1006.25", {B(kFall)}, false},
      {"7 red then base", Bind(7), fall, L"", L"1007", {B(kRise), B(kFall)}, true},
      {"7 not followed keeps red", Bind(7, false), fall, L"", L"1007", {B(kRise)}, true},
      {"7 at 0", Bind(7), Zero(7), L"", L"--", {B(kRise), B(kRise)}, false},
      {"8 above settlement", Bind(8), nullptr, L"", L"1008.25", {B(kRise)}, true},
      {"8 not followed still coloured", Bind(8, false), nullptr, L"", L"1008.25", {B(kRise)}, true},
      {"10 below settlement", Bind(10), [](quote::StkDataRq *q) { SetField(q, 10, 1000); }, L"", L"1000.00",
       {B(kFall)}, true},
      {"11 equal", Bind(11), [](quote::StkDataRq *q) { SetField(q, 11, 1006.25); }, L"", L"1006.25", {B(kFlat)},
       true},
      {"11 at 0 is below", Bind(11), Zero(11), L"", L"--", {B(kFall)}, false},
      {"9 followed", Bind(9), nullptr, L"", L"1009.25", {B(kRise)}, true},
      {"9 followed at 0", Bind(9), Zero(9), L"", L"--", {B(kFall)}, false},
      {"9 not followed", Bind(9, false), nullptr, L"", L"1009.25", {}, true},
      {"9 not followed at 0", Bind(9, false), Zero(9), L"", L"0", {}, true},
      {"9 six decimals", Bind(9, true, 6), nullptr, L"", L"1009.250000", {B(kRise)}, true},
      {"16 rounds", Bind(16), [](quote::StkDataRq *q) { SetField(q, 16, 1234.6); }, L"1234", L"1235",
       {A(kVolumeChanged)}, true},
      {"16 unchanged", Bind(16), [](quote::StkDataRq *q) { SetField(q, 16, 1234.6); }, L"1235", L"1235", {A(kRise)},
       false},
      {"16 not followed", Bind(16, false), nullptr, L"", L"1016", {}, true},
      {"16 at 0", Bind(16), Zero(16), L"", L"--", {}, false},
      {"33", Bind(33), nullptr, L"", L"1033.25", {}, true},
      {"33 at 0", Bind(33), Zero(33), L"", L"--", {}, false},
      {"35 two decimals", Bind(35, true, 0), nullptr, L"", L"1035.25", {}, true},
      {"40 percent", Bind(40), nullptr, L"", L"1040.25%", {B(kRise)}, true},
      {"40 at 0", Bind(40), Zero(40), L"", L"0.00%", {B(kRise)}, true},
      {"40 flat day", Bind(40), Zero(41), L"", L"1040.25%", {B(kFlat)}, true},
      {"41 at 0", Bind(41), Zero(41), L"", L"0.00", {B(kFlat)}, true},
      {"41 at 0, no decimals", Bind(41, true, 0), Zero(41), L"", L"0", {B(kFlat)}, true},
      {"41 falling", Bind(41, false), fall, L"", L"-3.00", {}, true},
      {"23 best bid", Bind(23), [](quote::StkDataRq *q) { AddLevels(q, 2, 0); }, L"", L"3500.00",
       {A(kLevelChangedUp)}, true},
      {"24 missing level", Bind(24), [](quote::StkDataRq *q) { AddLevels(q, 5, 0); }, L"3501.00", L"--", {}, false},
      {"100 bid less a tick", Bind(100), nullptr, L"", L"--", {}, false},
      {"101 no ask", Bind(101), [](quote::StkDataRq *q) { AddLevels(q, 3, 0); }, L"", L"--", {}, false},
      {"3 outside the table", Bind(3), nullptr, L"1", L"", {}, true},
      {"45 outside the table", Bind(45), nullptr, L"", L"", {}, false},
      {"102 outside the table", Bind(102), nullptr, L"", L"", {}, false},
      {"-1 outside the table", Bind(-1), nullptr, L"", L"", {}, false},
  };
  // The fields without colour, price and quantity formats.
  for (int n : {12, 13, 14, 15, 17, 19, 20, 21, 25, 27, 29, 30, 36, 37, 38, 39, 42}) {
    // Prices keep the binding's two decimals: field 12 reads 1012.25.
    cases.push_back({"price " + std::to_string(n), Bind(n), nullptr, L"", std::to_wstring(1000 + n) + L".25", {}, true});
    cases.push_back({"price at 0 " + std::to_string(n), Bind(n), Zero(n), L"", L"--", {}, false});
  }
  for (int n : {18, 22, 26, 28, 31, 32, 34, 43, 44}) {
    // Quantities are rounded to whole numbers whatever the binding's decimals: field 18 holds
    // 1018.25 and reads 1018.
    cases.push_back({"quantity " + std::to_string(n), Bind(n), nullptr, L"", std::to_wstring(1000 + n), {}, true});
    cases.push_back({"quantity at 0 " + std::to_string(n), Bind(n), Zero(n), L"", L"--", {}, false});
  }
  // Check uses non-fatal expectations, so a failing case is reported under its name and the rest
  // still run.
  for (const Case &c : cases) Check(c);
}

// "Changed" compares with the text on the cell, whoever wrote it; "--" never
// counts.
TEST(QuoteCellText, ChangedIsJudgedAgainstTheShownText) {
  const quote::StkDataRq q = Snapshot();
  // Field 22 holds 1022.25 and is shown as 1022. The comparison is between texts, so the lost
  // fraction does not count as a change.
  EXPECT_FALSE(FormatQuoteCell(Bind(22), q, L"1022").changed);
  EXPECT_TRUE(FormatQuoteCell(Bind(22), q, L"set by the owner").changed);
  quote::StkDataRq zero = q;
  SetField(&zero, 22, 0);
  // Here the text does go from 1022 to "--", and still no change is reported.
  EXPECT_FALSE(FormatQuoteCell(Bind(22), zero, L"1022").changed);
}

// Numbers read exactly as printf's "%.*f" writes them: halves round to
// even, negative values that round to zero keep their sign, a negative
// "tksize" means six decimals, and texts longer than a short buffer (huge
// values, huge decimal counts) come out whole.
TEST(QuoteCellText, NumbersReadAsPrintfWritesThem) {
  struct Number {
    double value;
    int tksize;
  };
  // Worked results: 3512.5 gives 3512 but 3513.5 gives 3514, and 0.125 gives 0.12 but 0.375 gives
  // 0.38. 9.995 is stored slightly below the half and gives 9.99, and -0.004 gives -0.00. 1e300
  // has 301 digits before the point. No value is 0, which would read "--".
  const Number numbers[] = {{3512.5, 0},  {3513.5, 0},  {2.5, 0},     {0.125, 2},  {0.375, 2},   {-0.004, 2},
                            {1234.6, 0},  {0.1, 20},    {3512.5, -1}, {1e300, 2},  {-1e300, 0},  {5e-324, 330},
                            {7.25, 100},  {1e22, 1},    {-7.5, 0},    {9.995, 2},  {1.0 / 3, 6}, {1e-7, 6}};
  for (const Number &n : numbers) {
    SCOPED_TRACE(testing::Message() << n.value << " tksize " << n.tksize);
    quote::StkDataRq q = Snapshot();
    SetField(&q, 12, n.value);
    const int precision = n.tksize < 0 ? 6 : n.tksize;
    // Room for the longest text in the table, 5e-324 with 330 decimals at 332 characters. snprintf
    // returns the length without the terminator, and the string is cut to it.
    std::string printed(1024, '\0');
    printed.resize(static_cast<size_t>(std::snprintf(printed.data(), printed.size(), "%.*f", precision, n.value)));
    EXPECT_EQ(FormatQuoteCell(Bind(12, true, n.tksize), q, L"").text, std::wstring(printed.begin(), printed.end()));
  }
  quote::StkDataRq q = Snapshot();
  // The percent field rounds by the same rule: the half goes to the even digit, and the sign
  // stays.
  SetField(&q, 40, -0.125);
  EXPECT_EQ(FormatQuoteCell(Bind(40), q, L"").text, L"-0.12%");
}

// `at` counts levels from 0, the best one; `part` 1 is the level's price and 2 its volume.
// `yesterday` asks for a changed price to be coloured against the previous settlement.
QuoteCellBinding Level(int qbind, int at, int part, bool follow, bool yesterday) {
  QuoteCellBinding b = Bind(qbind, follow);
  b.qbindAt = at;
  b.qbindAtPix = part;
  b.yesterday = yesterday;
  return b;
}

TEST(QuoteCellText, LevelsAndOneTickPrices) {
  // The inner lambda copies both counts, because they are gone by the time a case runs it.
  const auto levels = [](int bids, int asks) { return [=](quote::StkDataRq *q) { AddLevels(q, bids, asks); }; };
  // With the day's change at 0, a changed level price takes kLevelChangedDown; the snapshot's
  // usual rise gives kLevelChangedUp.
  const auto flatDay = [](int bids, int asks) {
    return [=](quote::StkDataRq *q) {
      AddLevels(q, bids, asks);
      SetField(q, 41, 0);
    };
  };
  // The best bid stays at 3500 in these three and the settlement moves around it: 3400 gives
  // kRise, 3600 gives kFall, and an equal 3500 gives kWhite, not kFlat.
  const auto aboveSettle = [](quote::StkDataRq *q) {
    AddLevels(q, 1, 1);
    SetField(q, 6, 3400);
  };
  const auto belowSettle = [](quote::StkDataRq *q) {
    AddLevels(q, 1, 1);
    SetField(q, 6, 3600);
  };
  const auto atSettle = [](quote::StkDataRq *q) {
    AddLevels(q, 1, 1);
    SetField(q, 6, 3500);
  };
  QuoteCellBinding tick100 = Bind(100, true, 0);
  // The distance from the best level: binding 100 shows 3500 - 1 = 3499 and binding 101 shows 3501
  // + 1 = 3502.
  tick100.tick = 1;
  QuoteCellBinding tick101 = tick100;
  tick101.qbind = 101;
  QuoteCellBinding tick100Yesterday = tick100;
  // Binding 23 with both flags writes two colours; binding 100 must write one, as if this flag
  // were not set.
  tick100Yesterday.yesterday = true;
  // With both flags on binding 23, the colour-following write comes first and the settlement's
  // second, so the second is what stays: a bid of 3500 under a settlement of 3600 ends as kFall. A
  // missing level, a negative index or a best price of 0 shows "--" and writes no colour.
  const std::vector<Case> cases = {
      {"24 level 4 of two asks", Level(24, 4, 1, true, false), levels(9, 2), L"", L"--", {}, false},
      {"24 level 1", Level(24, 1, 1, true, false), levels(0, 2), L"", L"3502.00", {A(kLevelChangedUp)}, true},
      {"23 negative level", Level(23, -1, 1, true, false), levels(3, 3), L"", L"--", {}, false},
      {"23 volume changed", Level(23, 1, 2, true, false), levels(3, 0), L"", L"11", {A(kVolumeChanged)}, true},
      {"23 volume unchanged", Level(23, 1, 2, true, false), levels(3, 0), L"11", L"11", {A(kRise)}, false},
      {"23 volume not followed", Level(23, 1, 2, false, true), levels(3, 0), L"", L"11", {}, true},
      {"23 price changed, flat day", Level(23, 0, 1, true, false), flatDay(1, 0), L"", L"3500.00",
       {A(kLevelChangedDown)}, true},
      {"23 price unchanged", Level(23, 0, 1, true, false), levels(1, 0), L"3500.00", L"3500.00", {A(kRise)}, false},
      {"23 unchanged, yesterday keeps the base", Level(23, 0, 1, false, true), levels(1, 0), L"3500.00", L"3500.00",
       {A(kRise)}, false},
      {"23 changed above settlement", Level(23, 0, 1, false, true), aboveSettle, L"", L"3500.00", {A(kRise)}, true},
      {"23 changed below settlement", Level(23, 0, 1, false, true), belowSettle, L"", L"3500.00", {A(kFall)}, true},
      {"23 changed at settlement", Level(23, 0, 1, false, true), atSettle, L"", L"3500.00", {A(kWhite)}, true},
      {"23 both flags: the second stays", Level(23, 0, 1, true, true), belowSettle, L"", L"3500.00",
       {A(kLevelChangedUp), A(kFall)}, true},
      {"23 both flags, unchanged", Level(23, 0, 1, true, true), belowSettle, L"3500.00", L"3500.00",
       {A(kRise), A(kRise)}, false},
      {"100 best bid less a tick", tick100, levels(1, 0), L"", L"3499", {A(kLevelChangedUp)}, true},
      {"100 ignores yesterday", tick100Yesterday, belowSettle, L"3499", L"3499", {A(kRise)}, false},
      {"100 no bid", tick100, levels(0, 3), L"", L"--", {}, false},
      {"100 zero bid", tick100, [](quote::StkDataRq *q) { q->add_applebuy()->set_price(0); }, L"", L"--", {}, false},
      {"101 best ask plus a tick", tick101, levels(0, 1), L"", L"3502", {A(kLevelChangedUp)}, true},
  };
  for (const Case &c : cases) Check(c);
}

TEST(QuoteCellText, AnyOtherLevelPartIsAnInvalidBinding) {
  quote::StkDataRq q = Snapshot();
  AddLevels(&q, 1, 1);
  // The values on both sides of the valid 1 and 2. The level itself exists and both colour flags
  // are set, so the part alone causes the empty text and the missing writes.
  for (int part : {0, 3, -1}) {
    const QuoteCellUpdate u = FormatQuoteCell(Level(23, 0, part, true, true), q, L"3500.00");
    EXPECT_TRUE(u.invalidPart);
    EXPECT_EQ(u.text, L"");
    EXPECT_TRUE(Writes(u).empty());
  }
}

TEST(QuoteCellText, AttributeTexts) {
  // An 0x prefix in either case switches to base 16; otherwise reading skips leading blanks and
  // stops at the first character that is no digit. With no digits at all the result is 0, also for
  // a bare 0x.
  const struct {
    const wchar_t *text;
    int32_t value;
  } ints[] = {{L"16", 16}, {L"0x10", 16}, {L"0X1f", 31}, {L" 7", 7}, {L"-3", -3}, {L"12abc", 12},
              {L"abc", 0}, {L"", 0},    {L"0x", 0},     {L"0xg", 0}};
  for (const auto &c : ints) EXPECT_EQ(ParseCellInt(c.text), c.value) << std::wstring(c.text).size();
  EXPECT_DOUBLE_EQ(ParseCellReal(L"0.5"), 0.5);
  EXPECT_DOUBLE_EQ(ParseCellReal(L"tick"), 0.0);
  // Off is recognised by its text, not its numeric value: "00" is on, and so are "no" and an empty
  // text.
  for (const wchar_t *off : {L"0", L"false", L"FALSE", L"False"}) EXPECT_FALSE(ParseCellSwitch(off));
  for (const wchar_t *on : {L"1", L"true", L"no", L"", L"00"}) EXPECT_TRUE(ParseCellSwitch(on));
}

}  // namespace
