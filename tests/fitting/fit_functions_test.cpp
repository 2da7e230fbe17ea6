#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fitting/envelope_functions.h"
#include "fitting/fit_function.h"
#include "fitting/function_factory.h"
#include "fitting/peak_functions.h"

using namespace grainex;
using V = std::vector<double>;

namespace {

using Maker = std::function<std::unique_ptr<clFunction>()>;

template <class Function> Maker make()
{
    return [] { return std::make_unique<Function>(); };
}

// A function holding params as constants, ready to evaluate.
std::unique_ptr<clFunction> withParams(const Maker& maker, const V& params)
{
    auto function = maker();
    function->config(0, params);
    function->preCalc();
    return function;
}

// The value at x with parameter k moved by delta.
double valueMoved(clFunction& function, const V& params, int k, double delta, double x)
{
    V moved = params;
    moved[static_cast<std::size_t>(k)] += delta;
    function.setParams(moved);
    function.preCalc();
    return function(x);
}

// The RDH peak of the envelope tests: D = 2n = 20.
const V kPolyGauss = {0.1, 1.01, 0.1, 3, 2.5, 0.04, 7, 8, 0.01, -0.002, 1e-4, -1e-6, 9, 10};

}  // namespace

TEST(FitFunctions, ValuesFollowTheirFormulas)
{
    // Expected values computed independently from the formulas.
    const V gauss6 = {2, 1.01, 0.1, 3, 2.5, 0.04};
    const struct {
        const char* name;
        Maker maker;
        V params;
        double x;
        double expected;
    } cases[] = {
        {"gauss3", make<clGauss>(), {2, 1.5, 0.3}, 1.2, 1.2130613194252666},
        {"poly23", make<clPoly23>(), {0.5, -1, 2}, 3, 3.5},
        {"gauss5", make<clGauss5>(), {2, 1.01, 0.1, 3, 2.5}, 2.6, 9.058075223868077},
        {"gauss6", make<clGauss6>(), gauss6, 2.6, 5.2201714293592785},
        {"gauss6 at its centre", make<clGauss6>(), gauss6, 2.525, 6.0},
        {"gaussCA6", make<clGaussCA6>(), gauss6, 2.6, 25.97100213611581},
        {"gauss7", make<clGauss7>(), {2, 1.01, 0.1, 3, 2.5, 0.04, 0.01}, 2.6, 5.537328880139056},
        {"gauss10", make<clGauss10>(), {2, 1.01, 0.1, 3, 2.5, 0.04, 0.01, 0.02, 0.97, 0.01}, 2.6, 5.627867271920284},
        {"gauss10Mid",
         make<clGauss10Mid>(),
         {2, 1.01, 0.1, 3, 2.5, 0.01, 0.002, 0.0003, 0.00001, 2.0},
         2.6,
         3.797076577693357},
        {"sinc6", make<clSinc6>(), {2, 1.01, 0.5, 3, 2.5, 0.4}, 2.6, 29.301802326883802},
        {"sinc6 at its centre, 0/0 in the formula", make<clSinc6>(), {2, 1.01, 0.5, 3, 2.5, 0.4}, 2.525, 30.0},
        {"sinc62", make<clSinc62>(), {2, 1.01, 0.5, 3, 2.5, 0.4}, 2.6, 858.595619603773},
        {"polygauss14", make<clPolyGauss14>(), kPolyGauss, 2.6, 0.0},
        {"polygauss14v", make<clPolyGauss14v>(), kPolyGauss, 2.6, 82.48861603478095},
        {"polygauss14 const area", make<clPolyGauss14CAv>(), kPolyGauss, 2.6, 410.3911245511489},
        {"baseline14v", make<clBaseLine14v>(), kPolyGauss, 5, 118.05468750000001},
        {"background20", make<clBackground20>(), {-10, 9}, 5, -0.9167439330047926},
        {"baseL8", make<clBaseL8>(), {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 9}, 5, -13.733933571288304},
        {"baseL9", make<clBaseL9>(), {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 9, 2}, 5, -27.46786714257661},
        {"baseL8v", make<clBaseL8v>(), {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 9}, 5, -3427.71},
    };
    for (const auto& c : cases) {
        const auto function = withParams(c.maker, c.params);
        EXPECT_NEAR((*function)(c.x), c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected))) << c.name;
    }
}

TEST(FitFunctions, AnalyticDerivativesMatchCentralDifferences)
{
    const struct {
        const char* name;
        Maker maker;
        V params;
        V xs;
        std::vector<int> analytic;  // the parameters whose derivative is analytic
    } cases[] = {
        {"gauss3", make<clGauss>(), {2, 1.5, 0.3}, {1.2, 1.9}, {prm::a, prm::b, prm::c}},
        {"poly23", make<clPoly23>(), {0.5, -1, 2}, {-1.5, 3}, {prm::a, prm::b, prm::c}},
        {"gauss5", make<clGauss5>(), {1.3, 1.02, 0.2, 3, 2.5}, {2.4, 2.7}, {prm::a, prm::b, prm::c, prm::d, prm::e}},
        {"gauss6",
         make<clGauss6>(),
         {1.3, 1.02, 0.1, 3, 2.5, 0.05},
         {2.4, 2.7},
         {prm::a, prm::b, prm::c, prm::d, prm::e, prm::f}},
        {"gauss7",
         make<clGauss7>(),
         {1.3, 1.02, 0.1, 3, 2.5, 0.05, 0.01},
         {2.4, 2.7},
         {prm::a, prm::b, prm::c, prm::d, prm::e, prm::f, prm::g}},
        {"gauss10",
         make<clGauss10>(),
         {1.3, 1.02, 0.1, 3, 2.5, 0.05, 0.01, 0.02, 0.97, 0.01},
         {2.5, 2.62},
         {prm::a, prm::b, prm::c, prm::d, prm::e, prm::f, prm::g, prm::h, prm::i, prm::j}},
        {"gauss10Mid",
         make<clGauss10Mid>(),
         {1.3, 1.02, 0.2, 3, 2.5, 0.01, 0.002, 0.0003, 0.00001, 2.0},
         {2.45, 2.7},
         {prm::a, prm::b, prm::c, prm::f, prm::g, prm::h, prm::i, prm::j}},
        {"sinc6",
         make<clSinc6>(),
         {1.3, 1.02, 0.5, 3, 2.5, 0.4},
         {2.3, 2.55, 3.1},  // 2.55 is the centre, where the formula is 0/0
         {prm::a, prm::b, prm::c, prm::d, prm::e, prm::f}},
        {"background20", make<clBackground20>(), {-10, 9}, {3, 12, 20}, {prm::a, prm::b}},
    };
    for (const auto& c : cases) {
        const auto function = withParams(c.maker, c.params);
        for (const double x : c.xs) {
            for (const int k : c.analytic) {
                function->setParams(c.params);
                function->preCalc();
                const double analytic = function->deriv(k, x);
                const double h = 1e-6 * std::max(1.0, std::fabs(c.params[static_cast<std::size_t>(k)]));
                const double central =
                    (valueMoved(*function, c.params, k, h, x) - valueMoved(*function, c.params, k, -h, x)) / (2 * h);
                EXPECT_NEAR(analytic, central, 1e-6 * std::max(1.0, std::fabs(central)))
                    << c.name << ", parameter " << paramLetter(k) << ", x = " << x;
            }
        }
    }
}

TEST(FitFunctions, EnvelopeEndsAtTheDiameterAndCutsOffBeyondUFifteen)
{
    const double diameter = 20.0;
    const auto peak = withParams(make<clPolyGauss14v>(), kPolyGauss);
    const auto constantArea = withParams(make<clPolyGauss14CAv>(), kPolyGauss);
    const auto baseline = withParams(make<clBaseLine14v>(), kPolyGauss);
    for (const auto* function : {peak.get(), constantArea.get(), baseline.get()}) {
        EXPECT_EQ((*function)(diameter), 0.0);
        EXPECT_EQ((*function)(diameter + 1e-9), 0.0);
        EXPECT_EQ((*function)(25.0), 0.0);
    }
    EXPECT_EQ((*baseline)(0.0), 0.0);
    EXPECT_NE((*baseline)(diameter - 1.0), 0.0);
    EXPECT_NEAR(peak->getAmp(), 95.62046569305575, 1e-12);

    // A peak at β = 0 of width 1: u = x². No double squares to exactly 15, so
    // the cut-off lies between the last x with x² < 15 and the next one.
    double below = std::sqrt(15.0);
    while (below * below >= 15.0)
        below = std::nextafter(below, 0.0);
    while (std::nextafter(below, 20.0) * std::nextafter(below, 20.0) < 15.0)
        below = std::nextafter(below, 20.0);
    const auto atOrigin = withParams(make<clPolyGauss14v>(), {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10});
    EXPECT_NEAR((*atOrigin)(below), (below - 20.0) * (below - 20.0) * std::exp(-15.0), 1e-15);
    EXPECT_EQ((*atOrigin)(std::nextafter(below, 20.0)), 0.0);
}

// Outside its support a cut-off function is exactly 0, from the first double
// beyond a bound on: the engine leaves those points out of the model.
TEST(FitFunctions, CutOffFunctionsAreZeroOutsideTheirSupport)
{
    V nearDiameter = kPolyGauss;  // β = 19.8, cut at D = 20 before u reaches 15
    nearDiameter[prm::b] = 0.99;
    nearDiameter[prm::e] = 20.0;
    nearDiameter[prm::c] = 0.1;
    nearDiameter[prm::f] = 0.0;
    V negativeWidth = kPolyGauss;  // w = c + f·β < 0: u takes its square
    negativeWidth[prm::c] = -0.3;
    const struct {
        const char* name;
        Maker maker;
        V params;
    } cases[] = {
        {"polygaussv", make<clPolyGauss14v>(), kPolyGauss},
        {"polygaussv near D", make<clPolyGauss14v>(), nearDiameter},
        {"polygaussv w < 0", make<clPolyGauss14v>(), negativeWidth},
        {"polygaussvca", make<clPolyGauss14CAv>(), kPolyGauss},
        {"gaussianCA", make<clGaussCA6>(), {1, 1.01, 0.05, 4, 2.5, 0.02}},
        {"gaussianCA w < 0", make<clGaussCA6>(), {1, 1.01, -0.05, 4, 2.5, 0}},
        {"baselinev", make<clBaseLine14v>(), kPolyGauss},
    };
    for (const auto& c : cases) {
        const auto function = withParams(c.maker, c.params);
        const Support support = function->support();
        ASSERT_LT(support.from, support.to) << c.name;
        for (const auto& [bound, outward] : {std::pair{support.from, -HUGE_VAL}, std::pair{support.to, HUGE_VAL}}) {
            if (!std::isfinite(bound))
                continue;
            double x = bound;
            for (int k = 0; k < 64; ++k) {
                x = std::nextafter(x, outward);
                EXPECT_EQ((*function)(x), 0.0) << c.name << " at " << x;
            }
            for (const double distance : {1e-9, 1e-3, 1.0})
                EXPECT_EQ((*function)(bound + std::copysign(distance, outward)), 0.0) << c.name;
        }
    }
}

TEST(FitFunctions, SphereBaselineVanishesAtZeroAndAtTheDiameter)
{
    const auto sphere = withParams(make<clBackground20>(), {-10, 9});
    EXPECT_EQ((*sphere)(0.0), 0.0);
    EXPECT_EQ((*sphere)(18.0), 0.0);
    EXPECT_NE((*sphere)(9.0), 0.0);
}

TEST(FitFunctions, DeltaRGivesTheDistanceAndItsRelativeShift)
{
    const auto polyGauss = withParams(make<clPolyGauss14v>(), kPolyGauss);
    EXPECT_EQ(polyGauss->getDeltaR(0.25), std::make_pair(2.5, 0.25 + 1.0 - 1.01));
    const auto gauss6 = withParams(make<clGauss6>(), {2, 1.01, 0.1, 3, 2.5, 0.04});
    EXPECT_EQ(gauss6->getDeltaR(0.25), std::make_pair(2.5, 1.0 - 1.01));
    const auto mid = withParams(make<clGauss10Mid>(), {2, 1.01, 0.1, 3, 2.5, 0.01, 0.002, 0.0003, 0.00001, 2.0});
    const auto [r, shift] = mid->getDeltaR(0.25);
    EXPECT_EQ(r, 2.5);
    EXPECT_NEAR(shift, 1.0 - 2.5323591824239884 / 2.5 + 0.25, 1e-14);
}

TEST(FitFunctions, ModeZeroMakesEveryParameterAConstant)
{
    const V values = {0.1, 1.01, 0.1, 3, 2.5, 0.04, 7, 8, 0.01, -0.002, 1e-4, -1e-6, 9, 10};
    auto function = funcPolyGauss14v();
    function->config(0, values);
    EXPECT_TRUE(function->fitParams().empty());
    EXPECT_EQ(function->fitMask(), 0u);
    EXPECT_EQ(function->getParams(), values);
    const V changed = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    function->setParams(changed);
    EXPECT_EQ(function->getParams(), changed);
}

TEST(FitFunctions, ConfigTakesConstantsInTheOrderOfTheUnfittedParameters)
{
    clGauss6 function;
    function.config(0b100101, V{3, 2.5, 0.1});  // a, c and f fitted; b, d, e constant
    EXPECT_EQ(function.fitParams().size(), 3u);
    EXPECT_EQ(function.getParams(), (V{0, 3, 0, 2.5, 0.1, 0}));
    function.setFitParam(V{2, 0.2, 0.04});
    EXPECT_EQ(function.getParams(), (V{2, 3, 0.2, 2.5, 0.1, 0.04}));
}

TEST(FitFunctions, SharedValuesChangeEveryFunctionBoundToThem)
{
    CommonValues common(V{2.0, 1.01});
    const std::vector<ParamBinding> first = {{true, 0, 0},   {true, 1, 0},     {true, {}, 0.1},
                                             {false, {}, 3}, {false, {}, 2.5}, {false, {}, 0.04}};
    std::vector<ParamBinding> second = first;
    second[prm::e].value = 4.0;
    clGauss6 peak1;
    clGauss6 peak2;
    ASSERT_TRUE(peak1.bind(first, &common));
    ASSERT_TRUE(peak2.bind(second, &common));
    EXPECT_EQ(peak1.fitMask(), 0b111u);
    EXPECT_EQ(peak1.commonMask(), 0b11u);
    EXPECT_EQ(peak1.fitParams().size(), 1u);
    EXPECT_EQ(peak1.role(prm::a), ParamRole::fitCommon);
    EXPECT_EQ(peak1.role(prm::c), ParamRole::fit);
    EXPECT_EQ(peak1.role(prm::d), ParamRole::constant);

    const double before1 = peak1(2.6);
    const double before2 = peak2(4.1);
    common[0] = 4.0;  // the shared scale doubles both peaks
    EXPECT_DOUBLE_EQ(peak1(2.6), 2 * before1);
    EXPECT_DOUBLE_EQ(peak2(4.1), 2 * before2);
    peak2.setParams(V{1, 1.01, 0.1, 3, 4, 0.04});  // written through the slot into the store
    EXPECT_EQ(common[0], 1.0);
    EXPECT_DOUBLE_EQ(peak1(2.6), before1 / 2);

    std::ostringstream listing;
    peak1.dispPrm(listing);
    EXPECT_EQ(listing.str(), "parameters: \na=1\tfit common\nb=1.01\tfit common\nc=0.1\tfit\nd=3\tconst\n"
                             "e=2.5\tconst\nf=0.04\tconst\n");
}

TEST(FitFunctions, BindRefusesWhatItCannotHoldAndKeepsTheFunction)
{
    CommonValues common(V{2.0});
    clGauss peak;
    peak.config(0, V{1, 2, 3});
    const std::vector<ParamBinding> tooFew = {{true, {}, 1}, {true, {}, 2}};
    const std::vector<ParamBinding> pastTheStore = {{true, 1, 0}, {true, {}, 2}, {true, {}, 3}};
    const std::vector<ParamBinding> noStore = {{true, 0, 0}, {true, {}, 2}, {true, {}, 3}};
    EXPECT_FALSE(peak.bind(tooFew, &common));
    EXPECT_FALSE(peak.bind(pastTheStore, &common));
    EXPECT_FALSE(peak.bind(noStore, nullptr));
    EXPECT_EQ(peak.getParams(), (V{1, 2, 3}));
    EXPECT_EQ(peak.fitMask(), 0u);
}

TEST(FitFunctions, CommonCellsKeepTheirAddressWhenTheStoreMoves)
{
    CommonValues common(V{2.0});
    clGauss peak;
    const std::vector<ParamBinding> bindings = {{true, 0, 0}, {false, {}, 0}, {false, {}, 1}};
    ASSERT_TRUE(peak.bind(bindings, &common));
    CommonValues moved = std::move(common);
    moved[0] = 5.0;
    EXPECT_EQ(peak(0.0), 5.0);
}

TEST(FunctionNames, EveryNameMakesItsFunction)
{
    const struct {
        const char* name;
        int params;
        const char* formula;
    } cases[] = {
        {"polygaussv", 14, "  polygauss14v"},
        {"polygaussvca", 14, "  polygauss14v const area"},
        {"gaussian", 6, " a*d*exp(-0.5*sqr[(x-b*e)/(c*f)]) "},
        {"gaussianCA", 6, " sqrt( ln(2)/pi ) * a*d*  exp(-ln(2)* sqr( (x-b*e)/c*f) )  "},
        {"background", 2, "5/32*a*x*(2*b-x)^2*(4*b+x)/r^5"},
        {"baselinev", 14, "  baseline14v"},
        {"gaussian3", 3, ""},
        {"gaussian5", 5, " sqr(a)*d*exp(-0.5*sqr[(x-b*e)/(c*f)]) "},
        {"gaussian6", 6, " a*d*exp(-0.5*sqr[(x-b*e)/(c*f)]) "},
        {"poly23", 3, ""},
        {"sinc6", 6, " a*d*sin( (x-b*e)/(c*f) )/(x-b*e)"},
        {"gaussianCA6", 6, " sqrt( ln(2)/pi ) * a*d*  exp(-ln(2)* sqr( (x-b*e)/c*f) )  "},
        {"gaussian7", 7, "  a*d*exp(-((x-b*e)/denom)^2), denom=c+f*b*e+g*(b*e)^2; "},
        {"gaussian10", 10, "  a*d*exp(-((x-b*e*(b*e*j+i)-h)/denom)^2), denom=c+f*b*e+g*(b*e)^2; "},
        {"gaussianMid10", 10, "  a*d*exp(-((x-nom)/c)^2), nom=be*(1+f*(be-j)^2+g*(be-j)^4+h*(be-j)^6+i*(be-j)^8); "},
        {"background2", 2, ""},
        {"baseline8", 8, ""},
        {"baseline9", 9, ""},
        {"polygauss14", 14, "  polygauss14 "},
        {"polygauss14v", 14, "  polygauss14v"},
        {"polygaussvca14", 14, "  polygauss14v const area"},
    };
    for (const auto& c : cases) {
        const auto function = makeFunction(c.name);
        ASSERT_NE(function, nullptr) << c.name;
        EXPECT_EQ(function->paramCount(), c.params) << c.name;
        EXPECT_EQ(function->formula(), c.formula) << c.name;
        EXPECT_EQ(function->getParams(), V(static_cast<std::size_t>(c.params), 0.0)) << c.name;
    }
    for (const char* unknown : {"", "Gaussian", "gaussian ", "polygauss14va"})
        EXPECT_EQ(makeFunction(unknown), nullptr) << unknown;
}

TEST(FunctionNames, PagesChooseTheirPeakAndBaseline)
{
    const struct {
        PeakPage page;
        PeakShape shape;
        const char* name;
        int params;
    } peaks[] = {
        {PeakPage::polyGauss, PeakShape::gaussian, "polygaussv", 14},
        {PeakPage::polyGauss, PeakShape::constantArea, "polygaussvca", 14},
        {PeakPage::gauss, PeakShape::gaussian, "gaussian", 6},
        {PeakPage::gauss, PeakShape::constantArea, "gaussianCA", 6},
    };
    for (const auto& c : peaks) {
        const auto choice = peakFunctionChoice(c.page, c.shape);
        EXPECT_EQ(choice.engineName, c.name);
        EXPECT_EQ(choice.paramCount, c.params);
        EXPECT_EQ(choice.make()->formula(), makeFunction(c.name)->formula());
    }
    EXPECT_FALSE(baselineFunctionChoice(BaselinePage::off));
    EXPECT_EQ(baselineFunctionChoice(BaselinePage::sphere)->engineName, "background");
    EXPECT_EQ(baselineFunctionChoice(BaselinePage::poly7)->make()->paramCount(), 14);
}
