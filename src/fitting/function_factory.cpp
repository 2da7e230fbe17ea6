#include "fitting/function_factory.h"

#include <array>

#include "fitting/envelope_functions.h"
#include "fitting/peak_functions.h"

namespace grainex {
namespace {

template <class Function> std::unique_ptr<clFunction> labelled(const char* formula)
{
    return std::make_unique<Function>(formula);
}

template <class Function> std::unique_ptr<clFunction> unlabelled()
{
    return std::make_unique<Function>();
}

struct NamedFunction {
    std::string_view name;
    std::unique_ptr<clFunction> (*make)();
};

constexpr std::array kNamedFunctions = {
    // The blocks of the configuration file.
    NamedFunction{"polygaussv", funcPolyGauss14v},
    NamedFunction{"polygaussvca", funcPolyGaussCA14v},
    NamedFunction{"gaussian", funcGauss6},
    NamedFunction{"gaussianCA", funcGaussCA6},
    NamedFunction{"background", funcBackground20},
    NamedFunction{"baselinev", funcBaseLine14v},
    // The function list.
    NamedFunction{"gaussian3", unlabelled<clGauss>},
    NamedFunction{"gaussian5", funcGauss5},
    NamedFunction{"gaussian6", funcGauss6},
    NamedFunction{"poly23", unlabelled<clPoly23>},
    NamedFunction{"sinc6", funcSinc6},
    NamedFunction{"gaussianCA6", funcGaussCA6},
    NamedFunction{"gaussian7", funcGauss7},
    NamedFunction{"gaussian10", funcGauss10},
    NamedFunction{"gaussianMid10", funcGauss10Mid},
    NamedFunction{"background2", unlabelled<clBackground20>},
    NamedFunction{"baseline8", unlabelled<clBaseL8>},
    NamedFunction{"baseline9", unlabelled<clBaseL9>},
    NamedFunction{"polygauss14", funcPolyGauss14},
    NamedFunction{"polygauss14v", funcPolyGauss14v},
    NamedFunction{"polygaussvca14", funcPolyGaussCA14v},
};

}  // namespace

std::unique_ptr<clFunction> funcGauss5()
{
    return labelled<clGauss5>(" sqr(a)*d*exp(-0.5*sqr[(x-b*e)/(c*f)]) ");
}

std::unique_ptr<clFunction> funcGauss6()
{
    return labelled<clGauss6>(" a*d*exp(-0.5*sqr[(x-b*e)/(c*f)]) ");
}

std::unique_ptr<clFunction> funcGauss7()
{
    return labelled<clGauss7>("  a*d*exp(-((x-b*e)/denom)^2), denom=c+f*b*e+g*(b*e)^2; ");
}

std::unique_ptr<clFunction> funcGauss10()
{
    return labelled<clGauss10>("  a*d*exp(-((x-b*e*(b*e*j+i)-h)/denom)^2), denom=c+f*b*e+g*(b*e)^2; ");
}

std::unique_ptr<clFunction> funcGauss10Mid()
{
    return labelled<clGauss10Mid>(
        "  a*d*exp(-((x-nom)/c)^2), nom=be*(1+f*(be-j)^2+g*(be-j)^4+h*(be-j)^6+i*(be-j)^8); ");
}

std::unique_ptr<clFunction> funcSinc6()
{
    return labelled<clSinc6>(" a*d*sin( (x-b*e)/(c*f) )/(x-b*e)");
}

std::unique_ptr<clFunction> funcGaussCA6()
{
    return labelled<clGaussCA6>(" sqrt( ln(2)/pi ) * a*d*  exp(-ln(2)* sqr( (x-b*e)/c*f) )  ");
}

std::unique_ptr<clFunction> funcPolyGauss14()
{
    return labelled<clPolyGauss14>("  polygauss14 ");
}

std::unique_ptr<clFunction> funcPolyGauss14v()
{
    return labelled<clPolyGauss14v>("  polygauss14v");
}

std::unique_ptr<clFunction> funcPolyGaussCA14v()
{
    return labelled<clPolyGauss14CAv>("  polygauss14v const area");
}

std::unique_ptr<clFunction> funcBackground20()
{
    return labelled<clBackground20>("5/32*a*x*(2*b-x)^2*(4*b+x)/r^5");
}

std::unique_ptr<clFunction> funcBaseLine14v()
{
    return labelled<clBaseLine14v>("  baseline14v");
}

std::unique_ptr<clFunction> makeFunction(std::string_view engineName)
{
    for (const auto& named : kNamedFunctions)
        if (named.name == engineName)
            return named.make();
    return nullptr;
}

FunctionChoice peakFunctionChoice(PeakPage page, PeakShape shape)
{
    const bool constantArea = shape == PeakShape::constantArea;
    if (page == PeakPage::polyGauss)
        return constantArea ? FunctionChoice{"polygaussvca", 14, funcPolyGaussCA14v}
                            : FunctionChoice{"polygaussv", 14, funcPolyGauss14v};
    return constantArea ? FunctionChoice{"gaussianCA", 6, funcGaussCA6} : FunctionChoice{"gaussian", 6, funcGauss6};
}

std::optional<FunctionChoice> baselineFunctionChoice(BaselinePage page)
{
    switch (page) {
    case BaselinePage::sphere:
        return FunctionChoice{"background", 2, funcBackground20};
    case BaselinePage::poly7:
        return FunctionChoice{"baselinev", 14, funcBaseLine14v};
    case BaselinePage::off:
        break;
    }
    return std::nullopt;
}

}  // namespace grainex
