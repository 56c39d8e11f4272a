namespace Orvex::Core {}
