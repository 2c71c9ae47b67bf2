/*
 * Checks that entities of all classes draw their ids from one counter, which starts at zero, so
 * nothing else in this process may build an entity earlier.
 */
#include "Utils/HttpEntity.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(HttpEntitySerialTest, NumbersEntitiesFromZeroInConstructionOrder) {
  // A braced list is evaluated left to right, so index and id agree.
  std::unique_ptr<CHttpHttpEntity> entities[] = {
      std::make_unique<CTemplateHttpEntity>(), std::make_unique<COrderHttpEntity>(),
      std::make_unique<CTJDHttpEntity>(),      std::make_unique<CPLHttpEntity>(),
      std::make_unique<CSPLHttpEntity>(),      std::make_unique<CUPLHttpEntity>(),
      std::make_unique<COPLHttpEntity>(),
  };
  for (int i = 0; i < 7; ++i) EXPECT_EQ(entities[i]->GetId(), i);
  // Destroying entities gives no number back.
  entities[0].reset();
  CTemplateHttpEntity next;
  EXPECT_EQ(next.GetId(), 7);
}

}  // namespace
