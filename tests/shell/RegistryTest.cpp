#include <gtest/gtest.h>

#include "DataConnectSing.h"

using namespace kafle;

// The first access creates the record; it must come up all zero, and every
// later access must reach the same holder and record.
TEST(Registry, CreatedOnceWithAllSlotsZero)
{
    ASSERT_EQ(DataConnectSing::da, nullptr) << "nothing may touch the registry before this test";
    DataConnectSing* first = DataConnectSing::getSingleton();
    ASSERT_NE(first, nullptr);
    DataConnector* d = first->data;
    ASSERT_NE(d, nullptr);

    EXPECT_EQ(d->selectedObject, nullptr);
    EXPECT_EQ(d->editMode, 0);
    EXPECT_EQ(d->brushSize, 0u);
    EXPECT_EQ(d->brushHeight, 0);
    EXPECT_EQ(d->sceneManager, nullptr);
    EXPECT_EQ(d->sceneLoader, nullptr);
    EXPECT_EQ(d->sceneSaver, nullptr);
    EXPECT_EQ(d->lastMouseX, 0.0f);
    EXPECT_EQ(d->lastMouseY, 0.0f);
    EXPECT_EQ(d->lastMouseZ, 0.0f);
    EXPECT_EQ(d->camera, nullptr);
    EXPECT_EQ(d->pager, nullptr);

    d->editMode = EDIT_OBJECTS;
    d->brushHeight = -100;
    DataConnectSing* second = DataConnectSing::getSingleton();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->data, d);
    EXPECT_EQ(second->data->editMode, 4);
    EXPECT_EQ(second->data->brushHeight, -100);
}
