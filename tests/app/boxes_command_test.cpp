// quillboard boxes on the demo page: each article's heading, author line,
// link with its picture and description come down the page in order, with
// a rule after each.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool_run.h"

using namespace qb::app;

namespace {

struct TBoxLine {
    std::string Path;
    double X = 0, Y = 0, W = 0, H = 0;
};

std::vector<TBoxLine> ReadBoxes(const std::string& Out)
{
    std::vector<TBoxLine> boxes;
    std::istringstream lines(Out);
    std::string line;
    while (std::getline(lines, line)) {
        TBoxLine b;
        size_t tab = line.find('\t');
        b.Path = line.substr(0, tab);
        std::istringstream numbers(line.substr(tab + 1));
        numbers >> b.X >> b.Y >> b.W >> b.H;
        boxes.push_back(b);
    }
    return boxes;
}

// The tag of a path's last step: "body[1]/h4[2]" gives "h4".
std::string LastTag(const std::string& Path)
{
    size_t slash = Path.rfind('/');
    std::string step = Path.substr(slash == std::string::npos ? 0 : slash + 1);
    return step.substr(0, step.find('['));
}

TEST(BoxesCommand, DemoPageArticlesComeDownThePageInOrder)
{
    TToolRun generate = RunTool({"generate"});
    ASSERT_EQ(generate.Code, 0) << generate.Err;
    TToolRun run = RunTool({"boxes", "-", "--width", "505"}, generate.Out);
    ASSERT_EQ(run.Code, 0) << run.Err;

    // The body's children (but the template's style element) and the
    // pictures in the links, in document order.
    std::vector<TBoxLine> items;
    for (const TBoxLine& b : ReadBoxes(run.Out)) {
        std::string tag = LastTag(b.Path);
        bool inBody = b.Path.rfind("body[1]/", 0) == 0;
        size_t depth = std::count(b.Path.begin(), b.Path.end(), '/');
        if (inBody && tag != "style" && (depth == 1 || (depth == 2 && tag == "img")))
            items.push_back(b);
    }
    const std::vector<std::string> article = {"h4", "p", "a", "img", "p", "hr"};
    ASSERT_EQ(items.size(), 4 * article.size()) << run.Out;
    double bottom = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const TBoxLine& b = items[i];
        EXPECT_EQ(LastTag(b.Path), article[i % article.size()]) << b.Path;
        EXPECT_GE(b.Y + 0.01, bottom) << b.Path << " starts above what came before it";
        EXPECT_GE(b.X, 10 - 0.01) << b.Path; // inside the body's 10px margin
        if (LastTag(b.Path) == "img") {
            EXPECT_NEAR(b.W, 300, 0.01) << b.Path;
        } else if (LastTag(b.Path) != "a") {
            EXPECT_GT(b.H, 0) << b.Path;
            bottom = b.Y + b.H;
        }
    }
}

} // namespace
