/*
 * Exercises the request entities on their own, without any network: length limits, defaults, round
 * trips through setters and getters, and destruction through the base class. Template parameters
 * are cut at a fixed length, whereas the other entities' texts are also tried with 200 characters.
 * All entities share the token and the serial number of the base, which is separate from ids given
 * by the server.
 */
#include "Utils/HttpEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(HttpEntityTest, TemplateParametersKeepAtMost63Characters) {
  using Setter = void (CTemplateHttpEntity::*)(const wchar_t *);
  using Getter = const wchar_t *(CTemplateHttpEntity::*)() const;
  // Pairs of member pointers let one loop put all six parameters through the same steps.
  const std::pair<Setter, Getter> params[] = {
      {&CTemplateHttpEntity::SetParam1, &CTemplateHttpEntity::GetParam1},
      {&CTemplateHttpEntity::SetParam2, &CTemplateHttpEntity::GetParam2},
      {&CTemplateHttpEntity::SetParam3, &CTemplateHttpEntity::GetParam3},
      {&CTemplateHttpEntity::SetParam4, &CTemplateHttpEntity::GetParam4},
      {&CTemplateHttpEntity::SetParam5, &CTemplateHttpEntity::GetParam5},
      {&CTemplateHttpEntity::SetParam6, &CTemplateHttpEntity::GetParam6},
  };
  const std::wstring sixtyFour(64, L'中');
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    CTemplateHttpEntity entity;
    auto [set, get] = params[i];
    // A fresh entity for each parameter, so this sees the default and not what an earlier round
    // left.
    EXPECT_STREQ((entity.*get)(), L"");
    (entity.*set)(sixtyFour.c_str());
    // 64 characters lose the last one; the next step shows that exactly 63 fit uncut.
    EXPECT_EQ(std::wstring((entity.*get)()), sixtyFour.substr(0, 63));
    (entity.*set)(std::wstring(63, L'x').c_str());
    EXPECT_EQ(std::wstring((entity.*get)()), std::wstring(63, L'x'));
    (entity.*set)(L"short");
    // Set after a 63-character value, so an unterminated copy would show the old tail.
    EXPECT_STREQ((entity.*get)(), L"short");
    (entity.*set)(nullptr);
    // Null is accepted and clears the parameter instead of keeping "short".
    EXPECT_STREQ((entity.*get)(), L"");
  }
  // Parameters are independent of each other.
  CTemplateHttpEntity entity;
  entity.SetParam1(L"a");
  entity.SetParam6(L"f");
  EXPECT_STREQ(entity.GetParam1(), L"a");
  EXPECT_STREQ(entity.GetParam2(), L"");
  EXPECT_STREQ(entity.GetParam6(), L"f");
  EXPECT_EQ(entity.Tag, 0);
}

TEST(HttpEntityTest, ConstructionGivesTheDefaults) {
  COrderHttpEntity order;
  // The default is the character '0', code 48, and this is what orders send; the condition entity
  // below starts from the number 0.
  EXPECT_EQ(order.GetTimeInForce(), '0');
  EXPECT_EQ(order.GetCommodityType(), 0);
  EXPECT_EQ(order.GetOrderPrice(), 0.0);
  EXPECT_EQ(order.GetDrawOrderId(), 0);
  EXPECT_STREQ(order.GetExpireTime(), L"");
  EXPECT_STREQ(order.GetToken(), L"");

  COPLHttpEntity opl;
  EXPECT_TRUE(opl.GetEnable());
  EXPECT_EQ(opl.GetRecordId(), 0);

  CTJDHttpEntity tjd;
  EXPECT_EQ(tjd.GetConditionId(), 0);
  EXPECT_EQ(tjd.GetTimeInForce(), 0);
  // This class returns its texts as string objects, so EXPECT_EQ compares content; the pointers
  // returned by the order entity need EXPECT_STREQ.
  EXPECT_EQ(tjd.GetExchangeNo(), L"");

  CSPLHttpEntity spl;
  EXPECT_EQ(spl.GetState(), 0);
  CUPLHttpEntity upl;
  EXPECT_EQ(upl.GetStopLoss(), 0.0);
}

TEST(HttpEntityTest, SettersAndGettersRoundTrip) {
  COrderHttpEntity order;
  order.SetExchangeNo(L"SHFE");
  order.SetOrderSide('B');
  order.SetOrderPrice(4321.5);
  order.SetToken(L"tok");
  EXPECT_STREQ(order.GetExchangeNo(), L"SHFE");
  EXPECT_EQ(order.GetOrderSide(), 66);
  EXPECT_EQ(order.GetOrderPrice(), 4321.5);
  EXPECT_STREQ(order.GetToken(), L"tok");

  CTJDHttpEntity tjd;
  tjd.SetId((int64_t{1} << 32) + 17);
  tjd.SetContractNo(L"2101");
  // The server id is read back through GetConditionId, because GetId returns the serial number
  // although SetId sets the server id.
  EXPECT_EQ(tjd.GetConditionId(), (int64_t{1} << 32) + 17);
  EXPECT_NE(tjd.GetId(), 17);  // the serial number stays apart from the server id
  EXPECT_EQ(tjd.GetContractNo(), L"2101");

  CUPLHttpEntity upl;
  upl.SetRecordId(int64_t{1} << 40);
  EXPECT_EQ(upl.GetRecordId(), int64_t{1} << 40);
}

TEST(HttpEntityTest, DestructionThroughTheBaseReleasesEveryText) {
  // Long texts live on the heap, so a destructor that skipped a field would
  // show as a leak under the address sanitizer.
  const std::wstring longText(200, L'x');
  // Base pointers, so that the deletions below depend on a virtual destructor.
  std::unique_ptr<CHttpHttpEntity> entities[7];
  auto order = std::make_unique<COrderHttpEntity>();
  order->SetExchangeNo(longText.c_str());
  order->SetCommodityNo(longText.c_str());
  order->SetContractNo(longText.c_str());
  order->SetExpireTime(longText.c_str());
  entities[0] = std::move(order);
  auto tjd = std::make_unique<CTJDHttpEntity>();
  tjd->SetExchangeNo(longText);
  tjd->SetCommodityNo(longText);
  tjd->SetContractNo(longText);
  entities[1] = std::move(tjd);
  auto pl = std::make_unique<CPLHttpEntity>();
  pl->SetContractNo(longText.c_str());
  entities[2] = std::move(pl);
  auto spl = std::make_unique<CSPLHttpEntity>();
  spl->SetCommodityNo(longText.c_str());
  entities[3] = std::move(spl);
  auto upl = std::make_unique<CUPLHttpEntity>();
  upl->SetExchangeNo(longText.c_str());
  entities[4] = std::move(upl);
  auto opl = std::make_unique<COPLHttpEntity>();
  opl->SetContractNo(longText.c_str());
  entities[5] = std::move(opl);
  entities[6] = std::make_unique<CTemplateHttpEntity>();
  for (auto &entity : entities) {
    // The token is set through the base, so each entity, even the template one with no other long
    // text, has something to release.
    entity->SetToken(longText.c_str());
    entity.reset();
  }
}

}  // namespace
